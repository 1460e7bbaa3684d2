import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { trouverModule } from "../../records/catalogue";
import { verifierJournal } from "../../records/journal";
import type { SourceDonnees } from "../ecran/operationsModule";
import type { MutationExterne } from "../ecran/mutationsExternes";
import type { BaseLocale } from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { importerCsv, type ContexteImport } from "./importCsv";

const module3 = trouverModule("module3")!;
const TABLE = module3.table;
let base: BaseLocale;

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});
afterEach(() => vi.restoreAllMocks());

const principal: SourceDonnees = { modeFormation: false, utilisateur: "gerant1" };
const contexte = (source: SourceDonnees = principal, peutEcrire = true): ContexteImport => ({
  source,
  peutEcrire,
  devise: "FCFA",
});
const fichier = (contenu: string | Uint8Array) => new Blob([contenu as BlobPart]);
const STOCK =
  "Code produit;designation;Quantité / Seaux / Sacs\nP-1;Enduit fin;12\nP-2;Glycéro;3\n";

describe("importerCsv", () => {
  it("writes every line and one CREATION entry each on the principal", async () => {
    const issue = await importerCsv(module3, fichier(STOCK), contexte());
    expect(issue).toEqual({
      message: "2 ligne(s) importée(s) depuis le fichier CSV.",
      importees: 2,
    });
    // Module tables have no index but the training flag: sorted here.
    const fiches = (await base.tableModule(TABLE).toArray()).sort((a, b) =>
      String(a.code_produit).localeCompare(String(b.code_produit)),
    );
    expect(fiches.map((f) => [f.designation, f.stock_actuel, f.version_enregistrement])).toEqual([
      ["Enduit fin", 12, 1],
      ["Glycéro", 3, 1],
    ]);
    const entrees = await base.journal.toArray();
    expect(entrees.map((e) => `${e.action} ${e.utilisateur}`)).toEqual([
      "CREATION gerant1",
      "CREATION gerant1",
    ]);
    expect(await verifierJournal()).toMatchObject({ intact: true, total: 2 });
  });

  it("reads a Windows-1252 file from a French spreadsheet", async () => {
    // Every character of this text is one byte in Windows-1252.
    const texte = "Peinture / Enduit / Outillage;stock_actuel\r\nCafé;1 200\r\n";
    const octets = Uint8Array.from(texte, (c) => c.charCodeAt(0));
    expect(await importerCsv(module3, fichier(octets), contexte())).toMatchObject({ importees: 1 });
    expect(await base.tableModule(TABLE).toArray()).toMatchObject([
      { designation: "Café", stock_actuel: 1200 },
    ]);
  });

  it.each<[string, Blob, ContexteImport, string]>([
    ["a reader", fichier(STOCK), contexte(principal, false), "Rôle Lecteur : import CSV refusé."],
    [
      "a header-only file",
      fichier("designation\n"),
      contexte(),
      "Le fichier CSV ne contient aucune donnée à importer.",
    ],
    [
      "a refused line after good ones",
      fichier(`${STOCK}P-3;Rouleaux;beaucoup\n`),
      contexte(),
      "Ligne 4, colonne « Quantité / Seaux / Sacs » : « beaucoup » n'est pas un nombre. Aucune ligne n'a été importée.",
    ],
    [
      "a file above the size cap",
      { size: 40 * 1024 * 1024, arrayBuffer: () => Promise.reject(new Error("jamais lu")) } as Blob,
      contexte(),
      "Fichier CSV trop volumineux (40 Mo) : la limite est de 32 Mo. Découpez-le en plusieurs fichiers.",
    ],
    [
      "an unreadable file",
      { size: 10, arrayBuffer: () => Promise.reject(new Error("illisible")) } as Blob,
      contexte(),
      "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.",
    ],
  ])("refuses %s and writes nothing", async (_cas, entree, ctx, message) => {
    expect(await importerCsv(module3, entree, ctx)).toEqual({ message, importees: 0 });
    expect(await base.tableModule(TABLE).count()).toBe(0);
    expect(await base.journal.count()).toBe(0);
  });

  it("a store failure after the records were put leaves nothing saved", async () => {
    // The audit entries are added after the lot's records: failing there is mid-write.
    vi.spyOn(base.journal, "bulkAdd").mockImplementation(() => {
      throw new DOMException("plein", "QuotaExceededError");
    });
    const issue = await importerCsv(module3, fichier(STOCK), contexte());
    expect(issue).toEqual({
      message:
        "Import CSV impossible : l'espace de stockage de l'appareil est plein. Aucune donnée n'a été modifiée.",
      importees: 0,
    });
    vi.restoreAllMocks();
    expect(await base.tableModule(TABLE).count()).toBe(0);
    expect(await base.journal.count()).toBe(0);
  });

  it("in training mode writes training records and no journal entry", async () => {
    const issue = await importerCsv(
      module3,
      fichier(STOCK),
      contexte({ ...principal, modeFormation: true }),
    );
    expect(issue.importees).toBe(2);
    expect((await base.tableModule(TABLE).toArray()).map((f) => f.est_formation)).toEqual([
      true,
      true,
    ]);
    expect(await base.journal.count()).toBe(0);
  });

  it("on a secondary device sends one upsert per line and counts the refused ones", async () => {
    const envoyees: MutationExterne[] = [];
    const reponses = [{ ok: true }, { ok: false, message: "Rôle refusé." }, { horsLigne: true }];
    const source: SourceDonnees = {
      ...principal,
      tablesExternes: { [TABLE]: [] },
      onMutationExterne: async (mutation) => {
        envoyees.push(mutation);
        return reponses.shift() ?? { ok: false };
      },
    };
    const issue = await importerCsv(module3, fichier(`${STOCK}P-3;Rouleaux;7\n`), contexte(source));
    expect(issue).toEqual({
      message:
        "2 ligne(s) importée(s) depuis le fichier CSV. 1 ligne(s) refusée(s) par l'appareil maître (ligne 3 : Rôle refusé.).",
      importees: 2,
    });
    expect(
      envoyees.map(
        (m) => m.type === "upsert" && [m.record.designation, m.record.version_enregistrement],
      ),
    ).toEqual([
      ["Enduit fin", 1],
      ["Glycéro", 1],
      ["Rouleaux", 1],
    ]);
    expect(await base.tableModule(TABLE).count()).toBe(0);
  });
});
