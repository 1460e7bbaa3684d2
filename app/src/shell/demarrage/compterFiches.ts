// Record counts per module for the home screen; training records never count.
import { CatalogueModules } from "../../records/catalogue";
import { compterFichesReelles } from "../../records/store";
import type { Resultat } from "../../records/store";

export type ComptesFiches = Readonly<Record<string, number>>;

export function compterFiches(): Promise<Resultat<{ comptes: ComptesFiches }>> {
  return compterFichesReelles();
}

export function totalFiches(comptes: ComptesFiches): number {
  return Object.values(comptes).reduce((total, n) => total + n, 0);
}

/** The same counts on a collaborator's device, from the owner's tables it holds. */
export function compterFichesTables(
  tables: Readonly<Record<string, readonly Record<string, unknown>[] | undefined>>,
): ComptesFiches {
  const comptes: Record<string, number> = {};
  for (const module of CatalogueModules)
    comptes[module.id] = (tables[module.table] ?? []).filter(
      (f) => f.est_formation !== true,
    ).length;
  return comptes;
}
