import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Dialogue } from "./Dialogue";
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
