import { describe, expect, it } from "vitest";
import { ajusterTexteUneLigne } from "./ajustementTexte";

/** A title of 8 characters of 0.6 em each, in a box of the given width. */
function titre(largeurBoite: number): HTMLElement {
  const element = document.createElement("h1");
  const taille = () => parseFloat(element.style.fontSize) || 16;
  const espacement = () => parseFloat(element.style.letterSpacing) || 0;
  Object.defineProperty(element, "clientWidth", { get: () => largeurBoite });
  Object.defineProperty(element, "scrollWidth", {
    get: () => 8 * taille() * (0.6 + espacement()),
  });
  return element;
}

describe("ajusterTexteUneLigne", () => {
  it.each([
    ["fits at the maximum size", 100, "17px", ""],
    ["shrinks the size by 0.4 px steps", 70, "14.6px", ""],
    ["then tightens the letter spacing at 11.2 px", 50, "11.2px", "-0.04em"],
    ["then shrinks down to the minimum", 45, "10px", "-0.04em"],
    ["stops at the minimum even when the text still overflows", 41, "10px", "-0.04em"],
    ["leaves a box under 40 px untouched", 30, "17px", ""],
    ["leaves a box that is not laid out untouched", 0, "17px", ""],
  ])("%s", (_cas, largeur, taille, espacement) => {
    const element = titre(largeur);
    element.style.letterSpacing = "0.1em";
    ajusterTexteUneLigne(element);
    expect([element.style.fontSize, element.style.letterSpacing]).toEqual([taille, espacement]);
  });

  it("honours the caller's bounds", () => {
    const element = titre(45);
    ajusterTexteUneLigne(element, 12, 20, -0.02);
    expect([element.style.fontSize, element.style.letterSpacing]).toEqual(["12px", "-0.02em"]);
  });
});
