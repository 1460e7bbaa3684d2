// What the restore's one transaction could cost at best: the same records written by raw
// IndexedDB requests (clear, then put or add of each record with its training index field) into
// a database of the same layout, strict durability, beside Dexie's clear + bulkPut of the same
// records into the bench store. Each native pass replaces records already there, as a restore does.
import { CatalogueModules } from "../../../app/src/records/catalogue";
import type { BaseLocale, FicheModule } from "../../../app/src/records/store";
import { schemaBase } from "../../../app/src/records/store";

type Figures = Record<string, number | string>;

export const attendre = <T>(requete: IDBRequest<T>) =>
  new Promise<T>((ok, echec) => {
    requete.onsuccess = () => ok(requete.result);
    requete.onerror = () => echec(requete.error);
  });

/** A native database with the module tables of the store's layout (primary key and indexes). */
async function ouvrirBaseNative(nom: string): Promise<IDBDatabase> {
  const ouverture = indexedDB.open(nom, 1);
  ouverture.onupgradeneeded = () => {
    const schema = schemaBase();
    for (const module of CatalogueModules) {
      const [cle, ...index] = schema[module.table].split(",").map((c) => c.trim());
      const magasin = ouverture.result.createObjectStore(module.table, { keyPath: cle });
      for (const nomIndex of index) magasin.createIndex(nomIndex, nomIndex);
    }
  };
  return attendre(ouverture);
}

function ecrireNatif(
  base: IDBDatabase,
  tables: Record<string, FicheModule[]>,
  operation: "put" | "add",
): Promise<void> {
  const noms = Object.keys(tables);
  const transaction = base.transaction(noms, "readwrite", { durability: "strict" });
  for (const nom of noms) {
    const magasin = transaction.objectStore(nom);
    magasin.clear();
    for (const fiche of tables[nom])
      magasin[operation]({ ...fiche, indice_formation: fiche.est_formation === true ? 1 : 0 });
  }
  return new Promise((ok, echec) => {
    transaction.oncomplete = () => ok();
    transaction.onerror = () => echec(transaction.error);
    transaction.onabort = () => echec(transaction.error);
  });
}

/** The old write: each table emptied and filled in turn, waiting for each step. */
const dexieTableParTable = (base: BaseLocale, tables: Record<string, FicheModule[]>) =>
  base.transaction("rw", modulesDe(base), async () => {
    for (const table of modulesDe(base)) {
      await table.clear();
      await table.bulkPut(tables[table.name]);
    }
  });

/** Every table emptied (one wait), then all written at once. */
const dexieEnsemble = (base: BaseLocale, tables: Record<string, FicheModule[]>) =>
  base.transaction("rw", modulesDe(base), async () => {
    await Promise.all(modulesDe(base).map((table) => table.clear()));
    await Promise.all(modulesDe(base).map((table) => table.bulkPut(tables[table.name])));
  });

const modulesDe = (base: BaseLocale) => CatalogueModules.map((m) => base.tableModule(m.table));

/**
 * The ways of writing the same records, each measured `tours` times in alternation (a shared
 * machine slows whatever runs at a given moment: alternating spreads that over every way).
 */
export async function bancPlancher(
  base: BaseLocale,
  parModule: number,
  tours = 2,
): Promise<Figures> {
  const tables: Record<string, FicheModule[]> = {};
  for (const module of CatalogueModules)
    tables[module.table] = await base.tableModule(module.table).toArray();
  const nom = `plancher-${crypto.randomUUID()}`;
  const native = await ouvrirBaseNative(nom);
  await ecrireNatif(native, tables, "put"); // fills it: the measured passes replace records
  const facons: [string, () => Promise<unknown>][] = [
    ["IndexedDB natif, clear + put", () => ecrireNatif(native, tables, "put")],
    ["IndexedDB natif, clear + add", () => ecrireNatif(native, tables, "add")],
    ["Dexie, clear + bulkPut table par table", () => dexieTableParTable(base, tables)],
    ["Dexie, clear puis bulkPut de toutes les tables", () => dexieEnsemble(base, tables)],
  ];
  const durees = new Map<string, number[]>();
  for (let tour = 0; tour < tours; tour++)
    for (const [libelle, travail] of facons) {
      const debut = performance.now();
      await travail();
      durees.set(libelle, [...(durees.get(libelle) ?? []), Math.round(performance.now() - debut)]);
    }
  native.close();
  await attendre(indexedDB.deleteDatabase(nom));
  return Object.fromEntries(
    [...durees].map(([libelle, d]) => [
      `${parModule}/module : ${libelle}, une transaction (ms, ${tours} tours)`,
      d.join(" / "),
    ]),
  );
}
