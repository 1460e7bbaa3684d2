import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { enregistrerFiche, supprimerFiches } from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { CartePaquetsSync } from "./CartePaquetsSync";

let messages: string[] = [];
let restaurerHorloge = () => {};
beforeEach(async () => {
  await nouvelleBaseDeTest();
  messages = [];
  restaurerHorloge = remplacerHorloge(() => 1767225600000);
});
afterEach(() => {
  cleanup();
  restaurerHorloge();
  vi.restoreAllMocks();
});

const choisirFichier = (texte: string) => {
  const entree = screen.getByTestId("input-importer-paquet-sync") as HTMLInputElement;
  const fichier = new File([texte], "sync-pnt-1.json", { type: "application/json" });
  Object.defineProperty(entree, "files", { configurable: true, value: [fichier] });
  fireEvent.change(entree);
  return entree;
};

describe("CartePaquetsSync", () => {
  it("exports the package as a download and reports its deletions", async () => {
    await enregistrerFiche("caisse_peinture", { id: "a", libelle_operation: "A" }, "u");
    await supprimerFiches("caisse_peinture", ["a"], "u");
    const clic = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    render(<CartePaquetsSync utilisateur="gerant" afficherMessage={(m) => messages.push(m)} />);
    fireEvent.click(screen.getByTestId("btn-exporter-paquet-sync"));
    await waitFor(() => expect(messages).toHaveLength(1));
    const telecharge = clic.mock.contexts[0] as HTMLAnchorElement | undefined;
    expect(messages[0]).toBe(
      "Paquet de synchronisation exporté (incluant 1 suppression(s)). Fichier « sync-pnt-1767225600000.json » téléchargé.",
    );
    expect(telecharge?.download).toBe("sync-pnt-1767225600000.json");
  });

  it("imports a chosen file, refuses a foreign one, and resets the chooser", async () => {
    render(<CartePaquetsSync utilisateur="gerant" afficherMessage={(m) => messages.push(m)} />);
    const entree = choisirFichier("{}");
    expect(entree.value).toBe("");
    await waitFor(() => expect(messages).toEqual(["Fichier de synchronisation invalide."]));
    choisirFichier(
      JSON.stringify({
        version_format: 1,
        tables: {
          caisse_peinture: [{ id: "r1", version_enregistrement: 1, libelle_operation: "B" }],
        },
        tombstones: [],
      }),
    );
    await waitFor(() => expect(messages).toHaveLength(2));
    expect(messages[1]).toBe(
      "Synchronisation : 1 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
    );
  });
});
