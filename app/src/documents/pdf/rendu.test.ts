// Renders real PDFs with the real generator and reads them back with poppler.
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { DemandeDocumentA4 } from "../types";
import { genererPdfA4Base64 } from "./exportPdf";

const dossier = mkdtempSync(join(tmpdir(), "zobrix-pdf-"));

function ecrire(nom: string, base64: string): string {
  const chemin = join(dossier, nom);
  writeFileSync(chemin, Buffer.from(base64, "base64"));
  return chemin;
}
const pages = (chemin: string) =>
  Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [chemin]).toString())?.[1]);
const texte = (chemin: string, page?: number) =>
  execFileSync("pdftotext", [
    ...(page ? ["-f", `${page}`, "-l", `${page}`] : []),
    "-layout",
    chemin,
    "-",
  ]).toString();

function liste(nombre: number, orientation: "portrait" | "landscape"): DemandeDocumentA4 {
  return {
    titre: "État — Devis chantiers",
    reference: "",
    dateDocument: "14/12/2026",
    structure: {
      nomOrganisme: "Peintures du Fleuve",
      villeSignature: "Brazzaville",
      mentionsDroite: "République du Congo",
    },
    entetes: ["N° devis", "Client", "Montant"],
    lignes: Array.from({ length: nombre }, (_, i) => [
      `CHA-2026-${String(i + 1).padStart(4, "0")}`,
      `Client ${i + 1}`,
      "1 000 FCFA",
    ]),
    ligneTotaux: [`TOTAL (${nombre})`, "", "120 000 FCFA"],
    alignements: ["center", "left", "right"],
    signable: true,
    orientation,
  };
}

describe("rendered table document", { timeout: 30_000 }, () => {
  it("spreads a long list over numbered pages, repeating the header and ending with totals", async () => {
    const rendu = await genererPdfA4Base64(liste(120, "portrait"));
    if (!rendu.ok) throw new Error(rendu.message);
    const chemin = ecrire("liste.pdf", rendu.base64);
    const total = pages(chemin);
    expect(total).toBeGreaterThan(1);
    for (let page = 1; page <= total; page += 1) {
      const contenu = texte(chemin, page);
      expect(contenu).toContain("N° devis");
      // Every page says who issued which document.
      expect(contenu).toContain(
        `Peintures du Fleuve · État — Devis chantiers · Page ${page} sur ${total}`,
      );
    }
    const tout = texte(chemin);
    expect(tout).toContain("ÉTAT — DEVIS CHANTIERS");
    expect(tout).toContain("CHA-2026-0120");
    const derniere = texte(chemin, total);
    expect(derniere).toMatch(/TOTAL \(120\)\s+120 000 FCFA/);
    expect(derniere).toContain("Fait à Brazzaville, le 14/12/2026");
    // Every row is printed once: none is cut between two pages.
    expect(tout.match(/CHA-2026-\d{4}/g)).toHaveLength(120);
  });

  it("prints a landscape page with its footer", async () => {
    const rendu = await genererPdfA4Base64(liste(3, "landscape"));
    if (!rendu.ok) throw new Error(rendu.message);
    const chemin = ecrire("paysage.pdf", rendu.base64);
    expect(execFileSync("pdfinfo", [chemin]).toString()).toMatch(/Page size:\s+841\.89 x 595\.28/);
    expect(texte(chemin)).toContain("Peintures du Fleuve · État — Devis chantiers · Page 1 sur 1");
  });

  it("prints markup in cells as plain text", async () => {
    const demande = liste(1, "portrait");
    demande.lignes = [["<b>gras</b>", "Dupont & fils", "0 FCFA"]];
    const rendu = await genererPdfA4Base64(demande);
    if (!rendu.ok) throw new Error(rendu.message);
    expect(texte(ecrire("balises.pdf", rendu.base64))).toContain("<b>gras</b>");
  });

  it("reports a generator failure as an export error", async () => {
    const demande = liste(1, "portrait");
    demande.structure = {
      afficherLogo: true,
      logoDataUrl: "data:image/png;base64,cGFzIHVuZSBpbWFnZQ==",
    };
    const rendu = await genererPdfA4Base64(demande);
    expect(rendu.ok).toBe(false);
    expect(!rendu.ok && rendu.message).toMatch(/^Erreur export PDF : .+/);
  });
});

describe("organisation images", () => {
  it("leaves out an image the generator cannot read instead of failing the document", async () => {
    const demande = liste(1, "portrait");
    demande.structure = {
      nomOrganisme: "Peintures du Fleuve",
      afficherLogo: true,
      logoDataUrl:
        "data:image/webp;base64,UklGRiQAAABXRUJQVlA4IBgAAAAwAQCdASoBAAEAAwA0JaQAA3AA/vuUAAA=",
      apposerCachet: true,
      cachetDataUrl:
        "data:image/svg+xml,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22%2F%3E",
    };
    const rendu = await genererPdfA4Base64(demande);
    if (!rendu.ok) throw new Error(rendu.message);
    expect(texte(ecrire("images.pdf", rendu.base64))).toContain("Peintures du Fleuve");
  });
});
