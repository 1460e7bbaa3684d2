import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MODULE_CHANTIERS } from "../../records/catalogue/module1Chantiers";
import { remplacerSourcesHote } from "../hote/detectionHote";
import {
  ajouterJours,
  arreteEnLettres,
  construireDemandeDevisFacture,
  telephoneClient,
  type TypePieceClient,
} from "./demandeDevisFacture";
import { exporterDevisFacture } from "./exportDevisFacture";
import { construireImpressionDevisFacture } from "./impressionDevisFacture";

const chantier = MODULE_CHANTIERS.exemples[0];
const contacts = [
  {
    nom_complet: "Mme Solange Bakékolo-Mizèle (Villa R+1 Bacongo)",
    telephone: "+242 06 444 12 12",
    quartier_specialite: "Bacongo",
  },
];
const structure = { nomOrganisme: "Peintures du Fleuve", villeSignature: "Brazzaville" };

function demande(type: TypePieceClient, fiche: Record<string, unknown> = chantier) {
  return construireDemandeDevisFacture({
    type,
    fiche,
    numero: type === "devis" ? "PNT-CH-001" : "FAC-2026-7",
    dateDocument: "14/12/2026",
    structure,
    devise: "FCFA",
    contacts,
  });
}

describe("quote and invoice content", () => {
  it.each([
    ["14/12/2026", 30, "13/01/2027"],
    ["31/01/2027", 30, "02/03/2027"],
    ["28/02/2028", 1, "29/02/2028"],
    ["pas une date", 30, ""],
  ])("validity from %s plus %i days is %s", (date, jours, attendu) => {
    expect(ajouterJours(date, jours)).toBe(attendu);
  });

  it("takes the work line, totals and the client's phone from the job and the contacts", () => {
    const d = demande("devis");
    expect(d.lignes).toEqual([
      {
        designation: "Peinture intérieure villa / appartement",
        detail: "Satinée lessivable + sous-couche",
        surfaceM2: 240,
        prixM2: 2200,
        montant: 528000,
      },
    ]);
    expect([d.total, d.avance, d.solde]).toEqual([528000, 300000, 228000]);
    expect(d.client.telephone).toBe("+242 06 444 12 12");
    expect(d.dateValidite).toBe("13/01/2027");
    expect(demande("facture").dateValidite).toBeUndefined();
    expect(telephoneClient("Inconnu", contacts)).toBeUndefined();
    // The same person noted with another remark; a name two contacts share gives no phone.
    const autres = [
      { nom_complet: "M. Paul Ngoma (Boutique)", telephone: "06 1" },
      { nom_complet: "Mme Awa Diop (Villa)", telephone: "06 2" },
      { nom_complet: "Mme Awa Diop (Bureau)", telephone: "06 3" },
    ];
    expect(telephoneClient("m. paul  ngoma (Chantier R+2)", autres)).toBe("06 1");
    expect(telephoneClient("Mme Awa Diop (Chantier)", autres)).toBeUndefined();
    expect(telephoneClient("Mme Awa Diop (Bureau)", autres)).toBe("06 3");
    expect(arreteEnLettres("devis", 528000, "FCFA")).toBe(
      "Arrêté le présent devis à la somme de cinq cent vingt-huit mille francs CFA (528\u00a0000 FCFA).",
    );
    expect(arreteEnLettres("facture", 1064000, "CDF")).toBe(
      "Arrêté la présente facture à la somme d'un million soixante-quatre mille CDF (1\u00a0064\u00a0000 CDF).",
    );
  });
});

describe("printed quote page", () => {
  it("holds the same piece, escapes every text, numbers its pages and names its issuer in the margin", () => {
    const d = demande("devis", { ...chantier, nom_client: 'Client <b>"X"</b>' });
    const html = construireImpressionDevisFacture({
      ...d,
      structure: { nomOrganisme: 'Déco </style><script>"' },
    });
    const doc = new DOMParser().parseFromString(html, "text/html");
    expect(doc.querySelector("script")).toBeNull();
    const texte = doc.body.textContent!.replace(/\s+/g, " ");
    for (const attendu of [
      "DEVIS",
      "Valable jusqu'au : 13/01/2027",
      'Client <b>"X"</b>',
      "528 000 FCFA",
      "228 000 FCFA",
      "Bon pour accord",
      "Arrêté le présent devis à la somme de cinq cent vingt-huit mille francs CFA",
    ]) {
      expect(texte).toContain(attendu);
    }
    const style = doc.querySelector("style")!.textContent!;
    expect(style).toContain('@bottom-right{content:"Page " counter(page) " / " counter(pages)');
    expect(style).toContain(
      '@bottom-left{content:"Déco \\3c /style\\3e \\3c script\\3e \\22  · Devis n° PNT-CH-001"',
    );
  });
});

describe("rendered quote and invoice", { timeout: 60_000 }, () => {
  let restaurer = () => {};
  afterEach(() => restaurer());
  const dossier = mkdtempSync(join(tmpdir(), "zobrix-devis-"));

  async function rendre(type: TypePieceClient, fiche?: Record<string, unknown>) {
    let recu: Record<string, unknown> = {};
    restaurer = remplacerSourcesHote({
      invoquerBureau: () =>
        vi.fn(async (_commande: string, args: Record<string, unknown>) => {
          recu = args;
          return `/docs/${String(args.nomFichier)}`;
        }),
      pluginMobile: () => null,
    });
    const resultat = await exporterDevisFacture(demande(type, fiche));
    expect(resultat.ok).toBe(true);
    const chemin = join(dossier, String(recu.nomFichier));
    writeFileSync(chemin, Buffer.from(String(recu.contenuBase64), "base64"));
    const lire = (...pages: string[]) =>
      execFileSync("pdftotext", ["-layout", ...pages, chemin, "-"])
        .toString()
        .replace(/\s+/g, " ");
    return {
      nom: String(recu.nomFichier),
      texte: lire(),
      page: (n: number) => lire("-f", `${n}`, "-l", `${n}`),
    };
  }

  it("prints the quote a client signs", async () => {
    const { nom, texte } = await rendre("devis");
    expect(nom).toBe("Devis-PNT-CH-001.pdf");
    for (const attendu of [
      "DEVIS",
      "N° PNT-CH-001",
      "Valable jusqu'au : 13/01/2027",
      "Mme Solange Bakékolo-Mizèle",
      "Quartier : Bacongo",
      "Tél. : +242 06 444 12 12",
      "528 000 FCFA",
      "300 000 FCFA",
      "228 000 FCFA",
      "Bon pour accord",
      "cinq cent vingt-huit mille",
      "Mode convenu : MTN Mobile Money",
      "Peintures du Fleuve · Devis n° PNT-CH-001 · Page 1 sur 1",
    ]) {
      expect(texte).toContain(attendu);
    }
    expect(texte).not.toContain("Acquittée");
  });

  it("says on a second page who issued which piece, and the client signs at the end", async () => {
    const observations = Array.from(
      { length: 90 },
      (_, i) => `Pièce ${i + 1} : deux couches satinées, teinte nuancier ${i + 1}.`,
    ).join(" ");
    const { page } = await rendre("devis", { ...chantier, observations });
    expect(page(1)).toContain("Peintures du Fleuve · Devis n° PNT-CH-001 · Page 1 sur 2");
    const seconde = page(2);
    expect(seconde).toContain("Peintures du Fleuve · Devis n° PNT-CH-001 · Page 2 sur 2");
    expect(seconde).toContain("Bon pour accord");
  });

  it("prints a settled invoice as paid", async () => {
    const { nom, texte } = await rendre("facture", { ...chantier, montant_verse: 528000 });
    expect(nom).toBe("Facture-FAC-2026-7.pdf");
    for (const attendu of [
      "FACTURE",
      "N° FAC-2026-7",
      "Chantier : PNT-CH-001",
      "Acquittée",
      "Solde à payer",
    ]) {
      expect(texte).toContain(attendu);
    }
    expect(texte).not.toContain("Bon pour accord");
  });
});
