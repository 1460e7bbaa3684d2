import { afterEach, describe, expect, it } from "vitest";
import { focaliserContenu, ID_CONTENU } from "./focus";

afterEach(() => {
  document.body.innerHTML = "";
});

/** A work area holding a heading and a form of two fields; returns the form's first field. */
function zoneAvecFormulaire(): HTMLInputElement {
  document.body.innerHTML = `
    <button id="dehors">Modifier</button>
    <main id="${ID_CONTENU}"><h2>Modifier — Opération</h2>
      <form><input id="premier" /><input id="second" /></form>
    </main>`;
  return document.getElementById("premier") as HTMLInputElement;
}

describe("focaliserContenu", () => {
  it("puts a just opened form on its first field, or on the heading when asked", () => {
    const premier = zoneAvecFormulaire();
    (document.getElementById("dehors") as HTMLElement).focus();
    expect(focaliserContenu(true)).toBe(true);
    expect(document.activeElement).toBe(premier);
    (document.getElementById("dehors") as HTMLElement).focus();
    focaliserContenu();
    expect(document.activeElement?.tagName).toBe("H2");
  });
});
