import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { remplacerSourcesHote } from "../hote/detectionHote";
import { genererCertificat } from "./genererCertificat";
import { construireDefinitionCertificat, type DemandeCertificat } from "./definitionCertificat";
import { IDENTITE_EDITEUR } from "./identiteEditeur";

let restaurer: () => void = () => {};
afterEach(() => restaurer());

const dossier = mkdtempSync(join(tmpdir(), "zobrix-certificat-"));

async function emettre(
  demande: DemandeCertificat,
): Promise<{ nom: string; texte: string; pages: number; message: string }> {
  let recu: Record<string, unknown> = {};
  restaurer = remplacerSourcesHote({
    invoquerBureau: () =>
      vi.fn(async (_commande: string, args: Record<string, unknown>) => {
        recu = args;
        return `/docs/${String(args.nomFichier)}`;
      }),
    pluginMobile: () => null,
  });
  const resultat = await genererCertificat(demande);
  const chemin = join(dossier, String(recu.nomFichier));
  writeFileSync(chemin, Buffer.from(String(recu.contenuBase64), "base64"));
  return {
    nom: String(recu.nomFichier),
    texte: execFileSync("pdftotext", ["-layout", chemin, "-"]).toString(),
    pages: Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [chemin]).toString())?.[1]),
    message: resultat.message,
  };
}

describe("certificate text", () => {
  it("keeps the guillemets with the module name (no line starts with »)", () => {
    const definition = construireDefinitionCertificat(
      {
        typeTitre: "certificat",
        apprenant: "Awa",
        moduleNom: "Devis chantiers",
        note: 16,
        reference: "R",
        dateReussite: "01/01/2026",
        dateDelivrance: "01/01/2026",
      },
      IDENTITE_EDITEUR,
    );
    expect(JSON.stringify(definition.content)).toContain("«\u00a0Devis chantiers\u00a0»");
  });
});

describe("certificates", { timeout: 30_000 }, () => {
  it("issues a one-page module certificate with the learner, module, score and publisher", async () => {
    const r = await emettre({
      typeTitre: "certificat",
      apprenant: "Grâce Mabiala",
      moduleNom: "Devis chantiers",
      note: 17,
      reference: "CERT-PNT-MODULE1-4821",
      dateReussite: "12/12/2026",
      dateDelivrance: "14/12/2026",
    });
    expect(r.nom).toBe("Certificat-ZOBRIX-CERT-PNT-MODULE1-4821.pdf");
    expect(r.message).toBe(
      "Fichier enregistré dans : /docs/Certificat-ZOBRIX-CERT-PNT-MODULE1-4821.pdf",
    );
    expect(r.pages).toBe(1);
    const texte = r.texte.replace(/\s+/g, " ");
    for (const attendu of [
      "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE",
      "Grâce Mabiala",
      "« Devis chantiers »",
      "17/20 (seuil requis : 14/20)",
      "Devis chantiers — Note 17/20",
      "Réf. : CERT-PNT-MODULE1-4821",
      "Fait à Brazzaville, le 14/12/2026",
      "POUR ZOBRIX",
      "Réf. CERT-PNT-MODULE1-4821 · Page 1 / 1",
      "WhatsApp officiel : +242 06 555 01 23",
    ]) {
      expect(texte).toContain(attendu);
    }
  });

  it("issues the diploma for the whole training", async () => {
    const r = await emettre({
      typeTitre: "diplome",
      apprenant: "Grâce Mabiala",
      reference: "DIPL-PNT-0042",
      dateReussite: "14/12/2026",
      dateDelivrance: "14/12/2026",
    });
    expect(r.nom).toBe("Diplome-ZOBRIX-DIPL-PNT-0042.pdf");
    expect(r.pages).toBe(1);
    const texte = r.texte.replace(/\s+/g, " ");
    expect(texte).toContain("DIPLÔME OFFICIEL ZOBRIX DE FIN DE FORMATION");
    expect(texte).toContain("Intégralité des 5 modules métier");
    expect(texte).toContain("l'ensemble des 5 modules");
  });
});
