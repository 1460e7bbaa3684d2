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

/** Per module id, the number of records not written in training mode. */
export async function compterFichesReelles(): Promise<
  Resultat<{ comptes: Record<string, number> }>
> {
  const base = baseCourante();
  try {
    const comptes: Record<string, number> = {};
    for (const module of CatalogueModules) {
      comptes[module.id] = await base
        .tableModule(module.table)
        .filter((f) => f.est_formation !== true)
        .count();
    }
    return { ok: true, comptes };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Comptage des fiches", erreur) };
  }
}
