// The faster page content must not change a single byte of the file.
import * as modulePdfMake from "pdfmake/build/pdfmake";
import * as moduleVfs from "pdfmake/build/vfs_fonts";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { DemandeDocumentA4 } from "../types";
import { construireDefinitionTableauA4 } from "./definitionTableau";
import { accelererEcritureContenu } from "./ecritureContenuPdf";
import { creerGenerateur, rendreAvecGenerateur } from "./generateur";

const PNG_1X1 =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

/** Several pages of rows with fills, rules, accents, a logo and a signature block. */
function demande(): DemandeDocumentA4 {
  return {
    titre: "État — Devis chantiers",
    dateDocument: "14/12/2026",
    structure: {
      nomOrganisme: "Peintures du Fleuve",
      mentionsDroite: "République du Congo",
      afficherLogo: true,
      logoDataUrl: PNG_1X1,
    },
    entetes: ["N° devis", "Client", "Travaux", "Montant"],
    lignes: Array.from({ length: 90 }, (_, i) => [
      `CHA-2026-${String(i + 1).padStart(4, "0")}`,
      i % 2 ? "Hôtel du Fleuve" : "Résidence Les Manguiers",
      "Peinture intérieure villa / appartement, enduit et ponçage",
      `${(i + 1) * 1000} FCFA`,
    ]),
    ligneTotaux: ["TOTAL (90)", "", "", "4 095 000 FCFA"],
    alignements: ["center", "left", "left", "right"],
    signable: true,
    orientation: "landscape",
  };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("page content written as text, then bytes once", { timeout: 60_000 }, () => {
  it("gives the same file as the generator's own writer", async () => {
    // The file carries its creation time and an identifier derived from it.
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-12-14T10:00:00Z"));
    const generateur = creerGenerateur(modulePdfMake, moduleVfs);
    const rendre = () => rendreAvecGenerateur(generateur, construireDefinitionTableauA4(demande()));

    const acceleration = accelererEcritureContenu(generateur);
    expect(acceleration.accelere).toBe(true);
    acceleration.retablir();
    const reference = await rendre();
    expect(accelererEcritureContenu(generateur).accelere).toBe(true);
    const rapide = await rendre();

    expect(reference.length).toBeGreaterThan(10_000);
    expect(rapide).toBe(reference);
  });
});
