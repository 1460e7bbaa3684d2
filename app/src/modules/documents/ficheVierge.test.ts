import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { remplacerSourcesHote } from "../../documents/hote/detectionHote";
import { geometriePage } from "../../documents/preferences/geometrie";
import type { Orientation, StructureDocument } from "../../documents/types";
import { trouverModule } from "../../records/catalogue";
import { genererFicheVierge } from "./actionsModule";
import { construireDemandeFicheVierge } from "./demandesModule";

const MM = 72 / 25.4;
// module2 has the longest column labels (a taller header row).
// A square logo: the tallest the band's logo box allows.
const LOGO =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
const structures: Record<string, StructureDocument> = {
  "sans en-tête": {},
  "en-tête complet": {
    nomOrganisme: "Peintures du Fleuve",
    niveaux: ["Agence de Bacongo", "Service travaux"],
    mentionsDroite:
      "République du Congo\nRCCM CG-BZV-01-2026-B12\nNIU M2026000012345\nTél. +242 06 444 12 12",
    afficherLogo: true,
    logoDataUrl: LOGO,
  },
};

let restaurer = () => {};
afterEach(() => restaurer());
const dossier = mkdtempSync(join(tmpdir(), "zobrix-vierge-"));

describe("blank form", { timeout: 60_000 }, () => {
  it.each(
    (["portrait", "landscape"] as Orientation[]).flatMap((o) =>
      Object.keys(structures).flatMap((s) => ["module1", "module2"].map((m) => [o, s, m] as const)),
    ),
  )(
    "%s, %s, %s: one page of rows at least 8 mm high down to the foot of the page",
    async (o, nom, idModule) => {
      let recu: Record<string, unknown> = {};
      restaurer = remplacerSourcesHote({
        invoquerBureau: () =>
          vi.fn(async (_c: string, args: Record<string, unknown>) => {
            recu = args;
            return "/docs/x.pdf";
          }),
        pluginMobile: () => null,
      });
      const structure = structures[nom];
      const module = trouverModule(idModule)!;
      expect((await genererFicheVierge(module, structure, o)).ok).toBe(true);
      const chemin = join(dossier, `${o}-${nom}-${idModule}.pdf`);
      writeFileSync(chemin, Buffer.from(String(recu.contenuBase64), "base64"));
      const info = execFileSync("pdfinfo", [chemin]).toString();
      expect(info).toMatch(/Pages:\s+1\n/);
      // Word boxes: the row numbers sit in the first column.
      const boites = execFileSync("pdftotext", ["-bbox", chemin, "-"]).toString();
      const mots = [
        ...boites.matchAll(
          /xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</g,
        ),
      ].map((m) => ({ x: Number(m[1]), haut: Number(m[2]), bas: Number(m[3]), texte: m[4] }));
      const n = construireDemandeFicheVierge(module, structure, o, "").lignes.length;
      const repere = (texte: string) =>
        mots.filter((m) => m.texte === texte).sort((a, b) => a.x - b.x)[0];
      const premier = repere("1");
      const dernier = repere(String(n));
      const pas = (dernier.haut - premier.haut) / (n - 1);
      const g = geometriePage(o);
      const basDerniereLigne = dernier.haut + pas;
      expect(pas).toBeGreaterThanOrEqual(8 * MM);
      // What stays empty below the last row, the footer band aside, is less than three rows.
      expect(g.hauteurPt - 42 - basDerniereLigne).toBeLessThan(3 * pas);
    },
  );
});
