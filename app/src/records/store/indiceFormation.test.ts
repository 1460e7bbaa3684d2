import Dexie, { type DBCore, type DBCoreOpenCursorRequest } from "dexie";
import { afterEach, describe, expect, it } from "vitest";
import { nouvelUuid } from "../../commun/aleatoire";
import { CatalogueModules } from "../catalogue";
import { BaseLocale, utiliserBase } from "./base";
import { middlewareIndiceFormation } from "./indiceFormation";
import {
  compterFichesParMode,
  compterFichesReelles,
  enregistrerFiche,
  enregistrerFiches,
  lireFiches,
  lireTablesModules,
  restaurerTables,
  schemaBase,
  supprimerFiches,
} from "./index";
import { nouvelleBaseDeTest } from "./testBase";

const ouvertes: Dexie[] = [];
afterEach(() => {
  for (const base of ouvertes.splice(0)) base.close();
});

/** Index keys stored for the records of `table`, read without the store's layers. */
async function indicesStockes(base: BaseLocale, table: string): Promise<Record<string, unknown>> {
  const idb = base.backendDB();
  const lues = await new Promise<Record<string, unknown>[]>((ok, ko) => {
    const requete = idb.transaction(table).objectStore(table).getAll();
    requete.onsuccess = () => ok(requete.result as Record<string, unknown>[]);
    requete.onerror = () => ko(requete.error);
  });
  return Object.fromEntries(lues.map((f) => [f.id, f.indice_formation]));
}

function fiche(id: string, estFormation: unknown, extra: Record<string, unknown> = {}) {
  return {
    id,
    op_uuid: `op-${id}`,
    version_enregistrement: 1,
    cree_le: "2026-03-01T10:00:00.000Z",
    modifie_le: "2026-03-01T10:00:00.000Z",
    est_exemple: false,
    est_formation: estFormation,
    ...extra,
  };
}

describe("numeric training flag", () => {
  // Layout 1 → 3 rewrites every record with its flag and drops the unused indexes; 2 → 3
  // only drops the indexes (the records already carry the flag).
  it.each([1, 2])(
    "upgrades a store of layout %i without losing or altering a record",
    async (disposition) => {
      const nom = `test-migration-${nouvelUuid()}`;
      const ancienne = new Dexie(nom);
      ancienne.version(disposition / 10).stores(schemaBase(CatalogueModules, disposition));
      await ancienne.open();
      const stockees: Record<string, Record<string, unknown>[]> = {};
      for (const [n, module] of CatalogueModules.entries()) {
        // Real, training, example, and damaged flags (missing, text) that never count as training.
        stockees[module.table] = [
          ...Array.from({ length: 40 + n }, (_, i) =>
            fiche(`${module.id}-${i}`, i % 4 === 0, { libelle: `Fiche ${i}`, montant: i * 500 }),
          ),
          fiche(`${module.id}-ex`, false, { est_exemple: true }),
          fiche(`${module.id}-texte`, "true"),
          { ...fiche(`${module.id}-sans`, undefined), est_formation: undefined },
        ];
        await ancienne
          .table(module.table)
          .bulkAdd(
            stockees[module.table].map((f) =>
              disposition === 1 ? f : { ...f, indice_formation: f.est_formation === true ? 1 : 0 },
            ),
          );
      }
      await ancienne.table("meta").put({ cle: "essai", valeur: [1, 2] });
      ancienne.close();

      const base = new BaseLocale(nom);
      ouvertes.push(base);
      await base.open();
      utiliserBase(base);
      expect(base.backendDB().version).toBe(3);
      const lecture = base.backendDB().transaction(CatalogueModules.map((m) => m.table));
      for (const module of CatalogueModules)
        expect([...lecture.objectStore(module.table).indexNames]).toEqual(["indice_formation"]);
      for (const module of CatalogueModules) {
        const lues = await lireFiches(module.table);
        const parId = (l: readonly Record<string, unknown>[]) =>
          [...l].sort((a, b) => String(a.id).localeCompare(String(b.id)));
        expect(lues.ok && parId(lues.fiches)).toEqual(parId(stockees[module.table]));
        const indices = await indicesStockes(base, module.table);
        for (const f of stockees[module.table])
          expect(indices[f.id as string]).toBe(f.est_formation === true ? 1 : 0);
      }
      expect(await base.meta.get("essai")).toEqual({ cle: "essai", valeur: [1, 2] });
      const attendus = (formation: boolean) =>
        Object.fromEntries(
          CatalogueModules.map((m) => [
            m.id,
            stockees[m.table].filter((f) => (f.est_formation === true) === formation).length,
          ]),
        );
      expect(await compterFichesReelles()).toEqual({ ok: true, comptes: attendus(false) });
      expect(await compterFichesParMode(true)).toEqual({ ok: true, comptes: attendus(true) });
    },
  );

  it("is kept right by every kind of write, and never shows in what is read", async () => {
    const base = await nouvelleBaseDeTest();
    ouvertes.push(base);
    const table = "chantiers_peinture";
    const comptes = async () => {
      const [reelles, formation] = await Promise.all([
        compterFichesParMode(false, [CatalogueModules[0]]),
        compterFichesParMode(true, [CatalogueModules[0]]),
      ]);
      return [reelles.ok && reelles.comptes.module1, formation.ok && formation.comptes.module1];
    };

    const ecritures: [string, () => Promise<unknown>, [number, number]][] = [
      ["one save", () => enregistrerFiche(table, { id: "a", nom_client: "A" }, "u"), [1, 0]],
      ["one training save", () => enregistrerFiche(table, { id: "f" }, "u", true), [1, 1]],
      [
        "bulk import",
        () => enregistrerFiches(table, [{ id: "b" }, { id: "c" }, { id: "d" }], "u"),
        [4, 1],
      ],
      [
        "a real record saved again in training",
        () => enregistrerFiche(table, { id: "b" }, "u", true),
        [3, 2],
      ],
      // Sync import and LAN apply write whole records through the tables themselves;
      // a stale or forged stored flag is never trusted.
      [
        "a record put straight into the table",
        () =>
          base
            .tableModule(table)
            .bulkPut([
              { ...fiche("e", false), indice_formation: 1 } as never,
              fiche("g", true) as never,
            ]),
        [4, 3],
      ],
      ["group delete", () => supprimerFiches(table, ["a", "f"], "u"), [3, 2]],
      [
        "backup restore",
        () =>
          restaurerTables(
            { [table]: [fiche("r1", false), { ...fiche("r2", true), indice_formation: 0 }] },
            "u",
          ),
        [1, 1],
      ],
      ["clear", () => base.tableModule(table).clear(), [0, 0]],
    ];
    for (const [libelle, ecrire, attendu] of ecritures) {
      await ecrire();
      expect(await comptes(), libelle).toEqual(attendu);
    }

    await enregistrerFiche(table, { id: "x", nom_client: "X" }, "u");
    await enregistrerFiche(table, { id: "y" }, "u", true);
    expect(await indicesStockes(base, table)).toEqual({ x: 0, y: 1 });
    const lectures: [string, () => Promise<unknown[]>][] = [
      [
        "tables read together",
        async () => {
          const lues = await lireTablesModules();
          return lues.ok ? lues.tables[table] : [];
        },
      ],
      ["get", async () => [await base.tableModule(table).get("x")]],
      ["bulkGet", () => base.tableModule(table).bulkGet(["x", "y"])],
      [
        "cursor",
        () =>
          base
            .tableModule(table)
            .filter(() => true)
            .toArray(),
      ],
      ["index", () => base.tableModule(table).where("indice_formation").equals(1).toArray()],
    ];
    for (const [libelle, lire] of lectures) {
      const lues = await lire();
      expect(lues.length, libelle).toBeGreaterThan(0);
      for (const lue of lues) expect(lue, libelle).not.toHaveProperty("indice_formation");
    }
  });

  it("reads a browser cursor's key, primary key and value through the cursor itself", async () => {
    // A browser's IDBCursor getters check their receiver, as private fields do here;
    // fake-indexeddb's do not, so only this stand-in shows a wrapper reading them wrongly.
    class CurseurNavigateur {
      #cle = "CHA-0001";
      #clePrimaire = "f-1";
      #valeur = { id: "f-1", est_formation: true, indice_formation: 1 };
      get key() {
        return this.#cle;
      }
      get primaryKey() {
        return this.#clePrimaire;
      }
      get value() {
        return this.#valeur;
      }
    }
    const bas = {
      table: () => ({ openCursor: async () => new CurseurNavigateur() }),
    } as unknown as DBCore;
    const coeur = middlewareIndiceFormation(new Set(["chantiers_peinture"])).create(bas) as DBCore;
    const curseur = await coeur
      .table("chantiers_peinture")
      .openCursor({ values: true } as DBCoreOpenCursorRequest);
    expect([curseur?.key, curseur?.primaryKey, curseur?.value]).toEqual([
      "CHA-0001",
      "f-1",
      { id: "f-1", est_formation: true },
    ]);
  });
});
