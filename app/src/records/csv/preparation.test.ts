import { afterEach, describe, expect, it } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { appliquerCalculs, trouverModule } from "../catalogue";
import { texteCsv } from "./ecriture";
import { MESSAGE_AUCUNE_DONNEE, MESSAGE_ILLISIBLE } from "./messages";
import { colonnesImport, preparerImportCsv } from "./preparation";

const module1 = trouverModule("module1")!;
const module2 = trouverModule("module2")!;

let restaurer: (() => void) | undefined;
afterEach(() => restaurer?.());

describe("preparerImportCsv", () => {
  it("never gives a line without a number one the table or the file already holds", async () => {
    // A frozen clock proposes the same four digits to every line.
    const maintenant = new Date(2026, 10, 20, 9, 30, 0, 412).getTime();
    restaurer = remplacerHorloge(() => maintenant);
    const texte =
      "numero_chantier,nom_client,quantite\n" +
      ",A,1\n" +
      ",B,1\n" +
      "CHA-2026-0415,C,1\n" +
      ",D,1\n";
    const r = await preparerImportCsv(module1, texte, {
      numerosPris: ["CHA-2026-0412", "cha-2026-0413"],
    });
    expect(r.ok && r.fiches.map((f) => f.numero_chantier)).toEqual([
      "CHA-2026-0414",
      "CHA-2026-0416",
      "CHA-2026-0415",
      "CHA-2026-0417",
    ]);
  });

  it("reads a comma-separated key header: computed totals, today's dates, generated numbers, no status", async () => {
    const maintenant = new Date(2026, 10, 20, 9, 30, 0, 1234).getTime();
    restaurer = remplacerHorloge(() => maintenant);
    const texte =
      "numero_chantier,nom_client,quantite,prix_unitaire,montant_verse\n" +
      ",Dupont,100,2500,50000\n" +
      'CH-9,"Martin, SARL","12,5",1 000 FCFA,\n';
    const r = await preparerImportCsv(module1, texte);
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.lignes).toEqual([2, 3]);
    const numero = `CHA-2026-${String(maintenant % 10000).padStart(4, "0")}`;
    expect(r.fiches).toEqual([
      {
        est_exemple: false,
        numero_chantier: numero,
        date_devis: "20/11/2026",
        date_fin_prevue: "20/11/2026",
        nom_client: "Dupont",
        quantite: 100,
        prix_unitaire: 2500,
        montant_total: 250000,
        montant_verse: 50000,
        reste_a_payer: 200000,
      },
      {
        est_exemple: false,
        numero_chantier: "CH-9",
        date_devis: "20/11/2026",
        date_fin_prevue: "20/11/2026",
        nom_client: "Martin, SARL",
        quantite: 12.5,
        prix_unitaire: 1000,
        montant_total: 12500,
        montant_verse: 0,
        reste_a_payer: 12500,
      },
    ]);
  });

  it("reads its own export back to the same values, line breaks and formulas included", async () => {
    const valeurs = [
      ...module1.exemples,
      {
        ...module1.exemples[0],
        observations: 'Deux\r\nlignes ; et "guillemets"',
        nom_client: "=1+1",
      },
    ].map((v) => appliquerCalculs(module1, v));
    const r = await preparerImportCsv(module1, texteCsv(module1, valeurs));
    expect(r.ok && r.fiches).toEqual(valeurs.map((v) => ({ est_exemple: false, ...v })));
  });

  it("maps headers by key or label in any case, the later of two columns winning", () => {
    const colonnes = (module: typeof module1, entete: string[]) =>
      colonnesImport(module, entete).map((c) => `${c.index}:${c.champ.cle}`);
    expect(
      colonnes(module1, ["STATUT", "inconnue", "Client / PROPRIÉTAIRE", "nom_client"]),
    ).toEqual(["0:statut", "2:nom_client", "3:nom_client"]);
    expect(colonnes(module2, ["Statut barème", "Tarif client / m²"])).toEqual([
      "0:statut",
      "1:prix_unitaire",
    ]);
  });

  it("leaves a field absent when its column is beyond the end of the line", async () => {
    const r = await preparerImportCsv(module1, "nom_client;statut;observations\nA;En cours\n");
    expect(r.ok && r.fiches[0]).toMatchObject({ nom_client: "A", statut: "En cours" });
    expect(r.ok && "observations" in r.fiches[0]).toBe(false);
  });

  it.each<[string, string, string]>([
    ["a header alone", "N° devis / chantier;Client / Propriétaire\r\n", MESSAGE_AUCUNE_DONNEE],
    ["blank lines only", "numero_chantier;nom_client\n;\n \n\n", MESSAGE_AUCUNE_DONNEE],
    ["an empty file", "", MESSAGE_AUCUNE_DONNEE],
    ["a header naming no field", "Nom;Prénom\nA;B\n", MESSAGE_ILLISIBLE],
    [
      "a word in a number column",
      'nom_client;quantite\nA;"1\n2"\nB;abc\n',
      "Ligne 4, colonne « quantite » : « abc » n'est pas un nombre. Aucune ligne n'a été importée.",
    ],
    [
      "an amount with points between thousands",
      "nom_client;quantite;montant_verse\nA;1.5;25000\nB;2;1.200 FCFA\n",
      "Ligne 3, colonne « montant_verse » : montant « 1.200 FCFA » ambigu (point des milliers ou virgule ?). Écrivez 1200 sans point. Aucune ligne n'a été importée.",
    ],
    [
      "an impossible date",
      "nom_client;Date devis / début\nA;2026-02-29\n",
      "Ligne 2, colonne « Date devis / début » : date « 2026-02-29 » refusée. La date 29/02/2026 n'existe pas dans le calendrier. Aucune ligne n'a été importée.",
    ],
    [
      "a quote never closed",
      'nom_client;observations\nA;"x\nB;y\n',
      "Ligne 2 : un guillemet ouvert n'est jamais refermé. Aucune ligne n'a été importée.",
    ],
  ])("refuses %s", async (_cas, texte, message) => {
    expect(await preparerImportCsv(module1, texte)).toEqual({ ok: false, message });
  });

  // Megabytes of work: a loaded machine needs more than the default 5 s.
  it("reports progress between slices and ends at the whole text", async () => {
    const lignes = Array.from({ length: 20000 }, (_, i) => `Client ${i};${i}`).join("\n");
    const parts: number[] = [];
    const r = await preparerImportCsv(module1, `nom_client;quantite\n${lignes}`, {
      surAvancement: (p) => parts.push(p),
    });
    expect(r.ok && r.fiches).toHaveLength(20000);
    expect(parts.at(-1)).toBe(1);
    expect([...parts].sort((a, b) => a - b)).toEqual(parts);
  }, 30_000);
});
