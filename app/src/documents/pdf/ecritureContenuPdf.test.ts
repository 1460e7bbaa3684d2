// The faster writer (page content as text, colour operators and glyph look-ups
// remembered) must not change a single byte of the file.
import * as modulePdfMake from "pdfmake/build/pdfmake";
import * as moduleVfs from "pdfmake/build/vfs_fonts";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { TDocumentDefinitions } from "pdfmake/interfaces";
import type { DemandeDocumentA4 } from "../types";
import { memoriserCouleurs } from "./couleursPdf";
import { construireDefinitionTableauA4 } from "./definitionTableau";
import { accelererEcritureContenu } from "./ecritureContenuPdf";
import { creerGenerateur, rendreAvecGenerateur, type GenerateurPdf } from "./generateur";
import { memoriserGlyphes } from "./glyphesPdf";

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

/**
 * What a remembered answer could get wrong: the same text in other fonts and sizes
 * (other glyph tables), the same colour as a fill and as a stroke, a short "#abc" form
 * beside its long one, a named colour.
 */
function melanges(): TDocumentDefinitions {
  const texte = "CHA-2026-0001 Façade Œuvre fiffl 1 064 000 FCFA";
  return {
    content: [
      { text: texte, fontSize: 8 },
      { text: texte, fontSize: 11, bold: true, color: "#94A3B8" },
      { text: texte, fontSize: 9.5, italics: true, color: "#abc" },
      { text: texte, bold: true, italics: true, color: "#AABBCC" },
      { text: texte, color: "red" },
      {
        canvas: [
          { type: "line", x1: 0, y1: 0, x2: 200, y2: 0, lineColor: "#94A3B8" },
          { type: "rect", x: 0, y: 4, w: 80, h: 6, color: "#abc", lineColor: "#AABBCC" },
          { type: "rect", x: 90, y: 4, w: 80, h: 6, color: "#94A3B8", lineColor: "red" },
        ],
      },
      {
        table: { body: [[{ text: texte, fillColor: "#94A3B8" }], [texte]] },
        layout: { hLineColor: () => "#abc", vLineColor: () => "#94A3B8" },
      },
    ],
  };
}

function accelerations(generateur: GenerateurPdf) {
  return [accelererEcritureContenu, memoriserCouleurs, memoriserGlyphes].map((f) => f(generateur));
}

afterEach(() => {
  vi.useRealTimers();
});

describe("faster writer, same file", { timeout: 60_000 }, () => {
  it.each([
    [
      "a list of several pages with fills, rules, accents, a logo",
      () => construireDefinitionTableauA4(demande()),
    ],
    ["the same text and colours in several fonts, sizes and roles", melanges],
  ])("gives the same file as the generator's own writer: %s", async (_cas, definition) => {
    // The file carries its creation time and an identifier derived from it.
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-12-14T10:00:00Z"));
    const generateur = creerGenerateur(modulePdfMake, moduleVfs);
    const rendre = () => rendreAvecGenerateur(generateur, definition());

    const deja = accelerations(generateur);
    expect(deja.map((a) => a.accelere)).toEqual([true, true, true]);
    for (const acceleration of deja) acceleration.retablir();
    const reference = await rendre();
    expect(accelerations(generateur).map((a) => a.accelere)).toEqual([true, true, true]);
    const rapide = await rendre();
    // Twice, so that answers remembered from the first document serve the second.
    const encore = await rendre();

    expect(reference.length).toBeGreaterThan(10_000);
    expect(rapide).toBe(reference);
    expect(encore).toBe(reference);
  });
});
