// Reading module tables: they are read whole and filtered in memory by callers.
import Dexie, { type Transaction } from "dexie";
import { CatalogueModules, estTableModule } from "../catalogue";
import type { DefinitionModule } from "../catalogue";
import { baseCourante } from "./base";
import { messageTableInconnue } from "./enregistrer";
import { messageEchecBase } from "./erreurs";
import { CHAMP_INDICE_FORMATION } from "./indiceFormation";
import type { FicheModule, Resultat } from "./types";

/** Every record of a module table (training and example records included). */
export async function lireFiches(table: string): Promise<Resultat<{ fiches: FicheModule[] }>> {
  if (!estTableModule(table)) return { ok: false, message: messageTableInconnue(table) };
  try {
    return { ok: true, fiches: await baseCourante().tableModule(table).toArray() };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des fiches", erreur) };
  }
}

/**
 * Every record of the module tables `tables` (all in `transaction`'s scope), as
 * Dexie's `toArray()` returns them, for whole-store exports. Every request is
 * sent at once on the native stores, so the browser reads the next table while
 * the page decodes the previous one; the store's internal field is removed in
 * the same pass that `garder` filters (a record it refuses is left out).
 * `traiter`, when given, receives each table's records as soon as they are read,
 * in the order of `tables`, while the next ones are still being read; the
 * promise then gives what it returned.
 */
export function lireFichesNatives<T = FicheModule[]>(
  transaction: Transaction,
  tables: readonly string[],
  garder?: (fiche: FicheModule) => boolean,
  traiter?: (fiches: FicheModule[], indice: number) => T,
): Promise<T[]> {
  const natif = transaction.idbtrans;
  return Dexie.Promise.all(
    tables.map(
      (table, indice) =>
        new Dexie.Promise<T>((resoudre, rejeter) => {
          const requete = natif.objectStore(table).getAll();
          requete.onsuccess = () => {
            try {
              const fiches = sansChampInterne(requete.result, garder);
              resoudre(traiter ? traiter(fiches, indice) : (fiches as T));
            } catch (erreur) {
              rejeter(erreur);
            }
          };
          requete.onerror = () => rejeter(requete.error);
        }),
    ),
  );
}

function sansChampInterne(
  lues: Record<string, unknown>[],
  garder?: (fiche: FicheModule) => boolean,
): FicheModule[] {
  const fiches: FicheModule[] = [];
  for (const fiche of lues) {
    if (CHAMP_INDICE_FORMATION in fiche) delete fiche[CHAMP_INDICE_FORMATION];
    if (!garder || garder(fiche as FicheModule)) fiches.push(fiche as FicheModule);
  }
  return fiches;
}

/**
 * Every record of the five module tables, read in one read-only transaction: one
 * consistent state even while the LAN exchange writes. Each table goes to
 * `traiter` as soon as it is read, in catalogue order, while the next ones are
 * still being read (an export encodes one table while the browser reads the next).
 */
export async function parcourirTablesModules(
  traiter: (table: string, fiches: FicheModule[]) => void,
): Promise<Resultat<object>> {
  const base = baseCourante();
  const noms = CatalogueModules.map((m) => m.table);
  try {
    await base.transaction(
      "r",
      noms.map((nom) => base.tableModule(nom)),
      (transaction) =>
        lireFichesNatives(transaction, noms, undefined, (fiches, i) => traiter(noms[i], fiches)),
    );
    return { ok: true };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des fiches", erreur) };
  }
}

/** Every record of the five module tables, table name → records, as `parcourirTablesModules`. */
export async function lireTablesModules(): Promise<
  Resultat<{ tables: Record<string, FicheModule[]> }>
> {
  const tables: Record<string, FicheModule[]> = {};
  const lecture = await parcourirTablesModules((table, fiches) => (tables[table] = fiches));
  return lecture.ok ? { ok: true, tables } : lecture;
}

/**
 * Per module id, the number of records written in training mode (`formation`
 * true) or not (false). Counted on the numeric flag's index: no record is read,
 * so start-up does not grow with the data.
 */
export async function compterFichesParMode(
  formation: boolean,
  modules: readonly DefinitionModule[] = CatalogueModules,
): Promise<Resultat<{ comptes: Record<string, number> }>> {
  const base = baseCourante();
  const tables = modules.map((m) => base.tableModule(m.table));
  try {
    // All the counts asked at once, in one read-only transaction: one consistent
    // state, and no wait between two tables.
    const nombres = await base.transaction("r", tables, () =>
      Promise.all(
        tables.map((t) =>
          t
            .where(CHAMP_INDICE_FORMATION)
            .equals(formation ? 1 : 0)
            .count(),
        ),
      ),
    );
    const comptes: Record<string, number> = {};
    modules.forEach((module, i) => (comptes[module.id] = nombres[i]));
    return { ok: true, comptes };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Comptage des fiches", erreur) };
  }
}

/** Per module id, the number of records not written in training mode. */
export function compterFichesReelles(): Promise<Resultat<{ comptes: Record<string, number> }>> {
  return compterFichesParMode(false);
}
