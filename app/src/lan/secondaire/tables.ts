// The data a phone shows: the owner's snapshot tables with the phone's own queued
// changes laid over them, so that a change made offline stays visible until the
// owner has it.
import type { FicheWifi, OperationWifi, TablesWifi } from "./types";

function idDe(fiche: FicheWifi): string {
  return typeof fiche.id === "string" ? fiche.id : "";
}

/** A copy of every list (records are shared, never mutated). */
export function copierTables(tables: unknown): TablesWifi {
  const copie: TablesWifi = {};
  if (!tables || typeof tables !== "object") return copie;
  for (const [nom, liste] of Object.entries(tables as Record<string, unknown>)) {
    copie[nom] = Array.isArray(liste)
      ? liste.filter((f): f is FicheWifi => !!f && typeof f === "object")
      : [];
  }
  return copie;
}

/**
 * Applies one change to `tables` in place: an upsert replaces the record with its id or,
 * when absent, goes at the head of the list (`enTete`) or at its end; a delete removes it.
 */
export function appliquerOperation(
  tables: TablesWifi,
  operation: Pick<OperationWifi, "type" | "table" | "record" | "id">,
  enTete = true,
): void {
  if (!operation.table) return;
  const liste = (tables[operation.table] ??= []);
  if (operation.type === "delete") {
    if (!operation.id) return;
    tables[operation.table] = liste.filter((f) => idDe(f) !== operation.id);
    return;
  }
  const fiche = operation.record;
  if (!fiche || typeof fiche !== "object") return;
  const id = idDe(fiche);
  const position = id ? liste.findIndex((f) => idDe(f) === id) : -1;
  if (position >= 0) liste[position] = fiche;
  else if (enTete) liste.unshift(fiche);
  else liste.push(fiche);
}

/** The displayed tables: a copy of the snapshot with the queue laid over it, oldest first. */
export function superposerFile(
  tables: TablesWifi,
  operations: readonly OperationWifi[],
): TablesWifi {
  const affichees = copierTables(tables);
  for (const operation of operations) appliquerOperation(affichees, operation);
  return affichees;
}
