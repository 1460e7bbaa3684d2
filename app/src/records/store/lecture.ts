// Reading module tables: they are read whole and filtered in memory by callers.
import { CatalogueModules, estTableModule } from "../catalogue";
import { baseCourante } from "./base";
import { messageTableInconnue } from "./enregistrer";
import { messageEchecBase } from "./erreurs";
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
 * Every record of the five module tables, table name → records, read in one
 * read-only transaction: one consistent state even while the LAN exchange writes.
 */
export async function lireTablesModules(): Promise<
  Resultat<{ tables: Record<string, FicheModule[]> }>
> {
  const base = baseCourante();
  try {
    const tables = await base.transaction(
      "r",
      CatalogueModules.map((m) => base.tableModule(m.table)),
      async () => {
        const lues: Record<string, FicheModule[]> = {};
        for (const module of CatalogueModules) {
          lues[module.table] = await base.tableModule(module.table).toArray();
        }
        return lues;
      },
    );
    return { ok: true, tables };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des fiches", erreur) };
  }
}

/** Per module id, the number of records not written in training mode. */
export async function compterFichesReelles(): Promise<
  Resultat<{ comptes: Record<string, number> }>
> {
  const base = baseCourante();
  try {
    const comptes: Record<string, number> = {};
    for (const module of CatalogueModules) {
      // One getAll per table, filtered here: a filtering cursor costs one round
      // trip per record in Chromium.
      const fiches = await base.tableModule(module.table).toArray();
      comptes[module.id] = fiches.reduce((n, f) => (f.est_formation === true ? n : n + 1), 0);
    }
    return { ok: true, comptes };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Comptage des fiches", erreur) };
  }
}
