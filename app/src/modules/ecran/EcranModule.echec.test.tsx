import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { trouverModule } from "../../records/catalogue";
import { BaseLocale, baseCourante, utiliserBase } from "../../records/store";
import { EcranModule } from "./EcranModule";
import * as operations from "./operationsModule";

// The writes go through the real store, except when a test makes one throw once.
vi.mock("./operationsModule", async (original) => {
  const reel = await original<typeof import("./operationsModule")>();
  return {
    ...reel,
    enregistrerDepuisFormulaire: vi.fn(reel.enregistrerDepuisFormulaire),
    supprimerDepuisEcran: vi.fn(reel.supprimerDepuisEcran),
  };
});

const caisse = trouverModule("module5")!;
const lireTable = () => baseCourante().tableModule("caisse_peinture").toArray();
const saisir = (libelle: RegExp, valeur: string) =>
  fireEvent.input(screen.getByLabelText(libelle), { target: { value: valeur } });
const enregistrer = () => screen.getByTestId("bouton-enregistrer") as HTMLButtonElement;

beforeEach(() => {
  utiliserBase(new BaseLocale(`test-echec-${Math.random()}`));
  localStorage.clear();
});
afterEach(cleanup);

describe("a write that throws", () => {
  it("leaves neither the form nor the delete dialog busy, says so, and the next try works", async () => {
    render(<EcranModule config={caisse} role="proprietaire" />);
    fireEvent.click(await screen.findByText("Créer le premier élément"));
    saisir(/^Date opération/, "29/11/2026");
    saisir(/^Motif & chantier/, "Achat 6 seaux satinée");
    saisir(/^Entrée caisse/, "0");
    saisir(/^Sortie \/ Dépense/, "258000");

    vi.mocked(operations.enregistrerDepuisFormulaire).mockRejectedValueOnce(new Error("panne"));
    fireEvent.click(enregistrer());
    await screen.findByText("Enregistrement non appliqué.");
    expect(enregistrer().disabled).toBe(false);
    expect(await lireTable()).toHaveLength(0);

    fireEvent.click(enregistrer());
    await screen.findByText("Enregistrement créé avec succès.");
    expect(await lireTable()).toHaveLength(1);

    fireEvent.click(await screen.findByRole("checkbox", { name: /Sélectionner/ }));
    fireEvent.click(screen.getByRole("button", { name: "Supprimer (1)" }));
    vi.mocked(operations.supprimerDepuisEcran).mockRejectedValueOnce(new Error("panne"));
    const confirmer = screen.getByTestId("confirmer-suppression") as HTMLButtonElement;
    fireEvent.click(confirmer);
    await screen.findByText("Suppression non appliquée.");
    expect(confirmer.disabled).toBe(false);
    fireEvent.click(confirmer);
    await screen.findByText("1 élément(s) supprimé(s) définitivement.");
    await waitFor(async () => expect(await lireTable()).toHaveLength(0));
  });
});
