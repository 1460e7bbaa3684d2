// Streams deflated natively after the document is made: the file must say exactly
// what the generator's own compressed file says (same objects, same inflated
// streams, offsets that point at their objects), read the same and look the same.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import * as modulePdfMake from "pdfmake/build/pdfmake";
import * as moduleVfs from "pdfmake/build/vfs_fonts";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { DemandeDocumentA4 } from "../types";
import { compresserFluxPdf } from "./compressionFluxPdf";
import { construireDefinitionTableauA4 } from "./definitionTableau";
import { creerGenerateur, rendreOctetsPdf } from "./generateur";

const PNG_1X1 =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

function liste(orientation: "portrait" | "landscape"): DemandeDocumentA4 {
  return {
    titre: "État — Devis chantiers",
    dateDocument: "14/12/2026",
    structure: {
      nomOrganisme: "Peintures du Fleuve",
      mentionsDroite: "République du Congo",
      afficherLogo: true,
      logoDataUrl: PNG_1X1,
    },
    entetes: ["N° devis", "Client", "Travaux", "Montant", "Statut"],
    lignes: Array.from({ length: 130 }, (_, i) => [
      `CHA-2026-${String(i + 1).padStart(4, "0")}`,
      i % 3 ? "Hôtel du Fleuve" : "Résidence Les Manguiers",
      "Peinture intérieure villa / appartement, enduit et ponçage",
      `${(i + 1) * 1000} FCFA`,
      i % 2 ? "Devis envoyé" : "Œuvre terminée",
    ]),
    ligneTotaux: ["TOTAL (130)", "", "", "8 515 000 FCFA", ""],
    alignements: ["center", "left", "left", "right", "left"],
    signable: true,
    orientation,
  };
}

/** Objects of a file read through its cross-reference table, streams inflated. */
function lireObjets(pdf: Uint8Array) {
  const texte = Buffer.from(pdf).toString("latin1");
  const positionXref = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(texte)?.[1]);
  const nombre = Number(/^xref\n0 (\d+)\n/.exec(texte.slice(positionXref))?.[1]) - 1;
  const entrees = texte
    .slice(positionXref)
    .split("\n")
    .slice(3, 3 + nombre);
  return entrees.map((entree, i) => {
    const position = Number(entree.slice(0, 10));
    const fin = texte.indexOf("endobj\n", position);
    const objet = texte.slice(position, fin);
    expect(objet.startsWith(`${i + 1} 0 obj\n`)).toBe(true);
    const debutFlux = objet.indexOf("\nstream\n");
    if (debutFlux < 0) return { dictionnaire: objet, flux: "" };
    const dictionnaire = objet.slice(0, debutFlux);
    const longueur = Number(/\/Length (\d+)\n/.exec(dictionnaire)?.[1]);
    const debut = position + debutFlux + 8;
    const donnees = Buffer.from(pdf.subarray(debut, debut + longueur));
    expect(texte.slice(debut + longueur, fin)).toBe("\nendstream\n");
    return {
      dictionnaire: dictionnaire.replace(/\/Length \d+/, "/Length …"),
      flux: (dictionnaire.includes("/FlateDecode") ? inflateSync(donnees) : donnees).toString(
        "latin1",
      ),
    };
  });
}

const dossier = mkdtempSync(join(tmpdir(), "zobrix-flux-"));
function ecrire(nom: string, octets: Uint8Array): string {
  const chemin = join(dossier, nom);
  writeFileSync(chemin, octets);
  return chemin;
}
const texteLu = (chemin: string) => execFileSync("pdftotext", ["-layout", chemin, "-"]).toString();
function pixels(chemin: string, page: number): Buffer {
  const sortie = join(dossier, `${page}-${Math.random().toString(36).slice(2)}`);
  const p = String(page);
  execFileSync("pdftoppm", ["-r", "60", "-f", p, "-l", p, "-singlefile", chemin, sortie]);
  return readFileSync(`${sortie}.ppm`);
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("streams deflated natively", { timeout: 60_000 }, () => {
  it.each(["portrait", "landscape"] as const)(
    "says what the generator's own file says, in %s",
    async (orientation) => {
      // The file carries its creation time and an identifier derived from it.
      vi.useFakeTimers({ toFake: ["Date"] });
      vi.setSystemTime(new Date("2026-12-14T10:00:00Z"));
      const generateur = creerGenerateur(modulePdfMake, moduleVfs);
      const definition = () => construireDefinitionTableauA4(liste(orientation));

      const natif = await rendreOctetsPdf(generateur, definition());
      vi.stubGlobal("CompressionStream", undefined);
      const reference = await rendreOctetsPdf(generateur, definition());

      const objets = lireObjets(natif);
      expect(objets).toEqual(lireObjets(reference));
      // Page contents, fonts and the logo, all of them compressed.
      const flux = objets.filter((o) => o.flux);
      expect(flux.length).toBeGreaterThan(8);
      for (const objet of flux) expect(objet.dictionnaire).toContain("/Filter /FlateDecode");
      // A list of this size deflates to a fraction of its drawing operators.
      expect(natif.length).toBeLessThan(reference.length * 1.1);

      const cheminNatif = ecrire(`natif-${orientation}.pdf`, natif);
      const cheminReference = ecrire(`reference-${orientation}.pdf`, reference);
      expect(texteLu(cheminNatif)).toBe(texteLu(cheminReference));
      expect(texteLu(cheminNatif)).toContain("CHA-2026-0130");
      for (const page of [1, 3])
        expect(pixels(cheminNatif, page).equals(pixels(cheminReference, page))).toBe(true);
    },
  );

  it("gives the uncompressed file, valid, when the native deflate fails", async () => {
    const generateur = creerGenerateur(modulePdfMake, moduleVfs);
    const definition = () => construireDefinitionTableauA4(liste("portrait"));
    const reference = lireObjets(await rendreOctetsPdf(generateur, definition()));
    vi.stubGlobal(
      "CompressionStream",
      class {
        constructor() {
          throw new Error("deflate indisponible");
        }
      },
    );
    const secours = lireObjets(await rendreOctetsPdf(generateur, definition()));
    expect(secours.map((o) => o.flux)).toEqual(reference.map((o) => o.flux));
    // Only the logo (its image and its transparency) keeps its own compression.
    for (const objet of secours.filter((o) => o.flux))
      expect(objet.dictionnaire.includes("/FlateDecode")).toBe(
        objet.dictionnaire.includes("/Subtype /Image"),
      );
  });

  const simple = (flux: string, longueur = flux.length) => {
    const objets = [
      "1 0 obj\n<<\n/Type /Catalog\n>>\nendobj\n",
      `2 0 obj\n<<\n/Length ${longueur}\n>>\nstream\n${flux}\nendstream\nendobj\n`,
    ];
    let position = "%PDF-1.3\n".length;
    const entrees = objets.map((o) => {
      const entree = `${String(position).padStart(10, "0")} 00000 n \n`;
      position += o.length;
      return entree;
    });
    return (
      `%PDF-1.3\n${objets.join("")}xref\n0 3\n0000000000 65535 f \n${entrees.join("")}` +
      `trailer\n<<\n/Size 3\n/Root 1 0 R\n>>\nstartxref\n${position}\n%%EOF\n`
    );
  };
  const octets = (texte: string) => Uint8Array.from(texte, (c) => c.charCodeAt(0));

  it("rewrites a small file with its offsets", async () => {
    const sortie = await compresserFluxPdf(octets(simple("0 0 m 10 10 l S")));
    const objets = lireObjets(sortie);
    expect(objets[1]).toEqual({
      dictionnaire: "2 0 obj\n<<\n/Length …\n/Filter /FlateDecode\n>>",
      flux: "0 0 m 10 10 l S",
    });
  });

  it.each([
    ["a length that is not the stream's", simple("0 0 m", 9)],
    ["a cut file", simple("0 0 m").slice(0, -10)],
    ["an offset that points elsewhere", simple("0 0 m").replace("0000000009", "0000000010")],
    ["no file at all", "Erreur"],
  ])("refuses %s", async (_cas, texte) => {
    await expect(compresserFluxPdf(octets(texte))).rejects.toThrow(/PDF de forme inattendue/);
  });
});
