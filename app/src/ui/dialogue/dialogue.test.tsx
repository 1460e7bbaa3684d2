import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ID_CONTENU } from "../focus/focus";
import { Dialogue, dialogueOuvert } from "./Dialogue";
import { DialogueModificationsNonEnregistrees } from "./DialogueModificationsNonEnregistrees";

afterEach(cleanup);

describe("Dialogue", () => {
  it("is a modal named by its title; Escape closes the top dialog only, the veil when allowed", () => {
    const dessous = vi.fn();
    const dessus = vi.fn();
    render(
      <>
        <Dialogue titre="Dessous" onFermer={dessous}>
          <p>a</p>
        </Dialogue>
        <Dialogue titre="Dessus" largeur="large" onFermer={dessus} fermerSurVoile={false}>
          <p>b</p>
        </Dialogue>
      </>,
    );
    const panneau = screen.getByRole("dialog", { name: "Dessus" });
    expect(panneau.getAttribute("aria-modal")).toBe("true");
    expect(panneau.className).toContain("dialogue-large");
    expect(document.activeElement).toBe(panneau);
    fireEvent.keyDown(panneau, { key: "Escape" });
    expect([dessus.mock.calls.length, dessous.mock.calls.length]).toEqual([1, 0]);
    fireEvent.click(panneau.parentElement!);
    expect(dessus).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("dialog", { name: "Dessous" }).parentElement!);
    expect(dessous).toHaveBeenCalledTimes(1);
  });

  it("keeps Tab inside: the last control wraps to the first, Shift+Tab the other way, focus sent outside comes back", () => {
    render(
      <>
        <button type="button">Dehors</button>
        <Dialogue titre="Piège" onFermer={() => {}}>
          <button type="button">Premier</button>
          <button type="button" disabled>
            Inactif
          </button>
          <input aria-label="Milieu" />
          <button type="button">Dernier</button>
        </Dialogue>
      </>,
    );
    const panneau = screen.getByRole("dialog", { name: "Piège" });
    const bouton = (nom: string) => screen.getByRole("button", { name: nom });
    const tab = (shiftKey = false) =>
      fireEvent.keyDown(document.activeElement!, { key: "Tab", shiftKey });
    expect(document.activeElement).toBe(panneau);
    tab(true);
    expect(document.activeElement).toBe(bouton("Dernier"));
    tab();
    expect(document.activeElement).toBe(bouton("Premier"));
    tab(true);
    expect(document.activeElement).toBe(bouton("Dernier"));
    // Between the ends the browser moves focus itself: nothing is prevented.
    screen.getByLabelText("Milieu").focus();
    expect(tab()).toBe(true);
    bouton("Dehors").focus();
    expect(panneau.contains(document.activeElement)).toBe(true);
  });

  it("gives focus back to its opener on closing, or to the screen's heading when the opener is gone", () => {
    function Ecran() {
      const [ouvert, setOuvert] = useState<"garde" | "perd" | null>(null);
      return (
        <main id={ID_CONTENU}>
          <h1>Chantiers</h1>
          <button type="button" onClick={() => setOuvert("garde")}>
            Ouvrir
          </button>
          {ouvert !== "perd" && (
            <button type="button" onClick={() => setOuvert("perd")}>
              Supprimer la ligne
            </button>
          )}
          {ouvert && (
            <Dialogue titre="Question" onFermer={() => setOuvert(null)}>
              <button type="button">Oui</button>
            </Dialogue>
          )}
        </main>
      );
    }
    render(<Ecran />);
    const ouvrir = screen.getByRole("button", { name: "Ouvrir" });
    ouvrir.focus();
    fireEvent.click(ouvrir);
    expect(dialogueOuvert()).toBe(true);
    screen.getByRole("button", { name: "Oui" }).focus();
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(dialogueOuvert()).toBe(false);
    expect(document.activeElement).toBe(ouvrir);

    const supprimer = screen.getByRole("button", { name: "Supprimer la ligne" });
    supprimer.focus();
    fireEvent.click(supprimer);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(document.activeElement).toBe(screen.getByRole("heading", { name: "Chantiers" }));
  });

  it("names itself by its title when the content draws its own heading", () => {
    render(
      <Dialogue titre="Visualiseur" titreMasque>
        <h2>Autre titre</h2>
      </Dialogue>,
    );
    expect(screen.getByRole("dialog", { name: "Visualiseur" })).toBeTruthy();
  });
});

describe("DialogueModificationsNonEnregistrees", () => {
  it.each([
    ["formulaire", "modal-protection-saisie", "Abandonner"],
    ["navigation", "modal-protection-nav", "Quitter sans enregistrer"],
  ] as const)(
    "from the %s: Escape keeps typing, the other button leaves",
    (origine, testId, quitter) => {
      const continuer = vi.fn();
      const partir = vi.fn();
      const enregistrer = vi.fn();
      render(
        origine === "formulaire" ? (
          <DialogueModificationsNonEnregistrees
            origine="formulaire"
            enCours={false}
            onContinuer={continuer}
            onQuitter={partir}
            onEnregistrer={enregistrer}
          />
        ) : (
          <DialogueModificationsNonEnregistrees
            origine="navigation"
            onContinuer={continuer}
            onQuitter={partir}
          />
        ),
      );
      const dialogue = screen.getByTestId(testId);
      expect(screen.getByRole("dialog", { name: "Modifications non enregistrées" })).toBe(dialogue);
      fireEvent.keyDown(dialogue, { key: "Escape" });
      expect(continuer).toHaveBeenCalledOnce();
      fireEvent.click(screen.getByRole("button", { name: quitter }));
      expect(partir).toHaveBeenCalledOnce();
      expect(screen.queryByRole("button", { name: "Enregistrer" }) !== null).toBe(
        origine === "formulaire",
      );
    },
  );
});
