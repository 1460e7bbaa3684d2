// The data a phone shows: the owner's snapshot tables with the phone's own queued
// changes laid over them, so that a change made offline stays visible until the
// owner has it. Lists are never changed in place: a changed table gets a new list and
// the others are shared, so a screen sees a new list exactly when its table changed.
import type { FicheWifi, OperationWifi, TablesWifi } from "./types";

function idDe(fiche: FicheWifi): string {
  return typeof fiche.id === "string" ? fiche.id : "";
}

const estFiche = (f: unknown): f is FicheWifi => !!f && typeof f === "object" && !Array.isArray(f);

/** The tables of a full snapshot (anything that is not a record is left out). */
export function copierTables(tables: unknown): TablesWifi {
  const copie: TablesWifi = {};
  if (!tables || typeof tables !== "object") return copie;
  for (const [nom, liste] of Object.entries(tables as Record<string, unknown>)) {
    copie[nom] = Array.isArray(liste) ? liste.filter(estFiche) : [];
  }
  return copie;
}

/** Changes to one table: record id → its new record, or null when it leaves the table. */
type ChangementsTable = Map<string, FicheWifi | null>;

/**
 * A new list: `liste` with each changed record replaced in place or removed; records not
 * in the list yet go at its head (newest first, `enTete`) or at its end.
 */
function appliquerSurListe(
  liste: readonly FicheWifi[],
  changements: ChangementsTable,
  enTete: boolean,
): FicheWifi[] {
  const presents = new Set<string>();
  const resultat: FicheWifi[] = [];
  for (const fiche of liste) {
    const id = idDe(fiche);
    if (!id || !changements.has(id)) {
      resultat.push(fiche);
      continue;
    }
    presents.add(id);
    const nouvelle = changements.get(id);
    if (nouvelle) resultat.push(nouvelle);
  }
  const ajouts: FicheWifi[] = [];
  for (const [id, fiche] of changements) if (fiche && !presents.has(id)) ajouts.push(fiche);
  return enTete ? [...ajouts.reverse(), ...resultat] : [...resultat, ...ajouts];
}

function ajouterChangement(
  parTable: Map<string, ChangementsTable>,
  table: string,
  id: string,
  fiche: FicheWifi | null,
): void {
  if (!table || !id) return;
  let changements = parTable.get(table);
  if (!changements) parTable.set(table, (changements = new Map()));
  changements.set(id, fiche);
}

function changementsDesOperations(
  operations: readonly Pick<OperationWifi, "type" | "table" | "record" | "id">[],
): Map<string, ChangementsTable> {
  const parTable = new Map<string, ChangementsTable>();
  for (const operation of operations) {
    if (operation.type === "delete") {
      ajouterChangement(parTable, operation.table, operation.id ?? "", null);
    } else if (estFiche(operation.record)) {
      ajouterChangement(parTable, operation.table, idDe(operation.record), operation.record);
    }
  }
  return parTable;
}

function appliquerChangements(
  tables: TablesWifi,
  parTable: Map<string, ChangementsTable>,
  enTete: boolean,
): TablesWifi {
  if (parTable.size === 0) return tables;
  const resultat: TablesWifi = { ...tables };
  for (const [table, changements] of parTable)
    resultat[table] = appliquerSurListe(tables[table] ?? [], changements, enTete);
  return resultat;
}

/**
 * `tables` with changes applied, oldest first: an upsert replaces the record with its id or,
 * when absent, adds it at the head of the list (`enTete`) or at its end; a delete removes it.
 */
export function appliquerOperations(
  tables: TablesWifi,
  operations: readonly Pick<OperationWifi, "type" | "table" | "record" | "id">[],
  enTete: boolean,
): TablesWifi {
  return appliquerChangements(tables, changementsDesOperations(operations), enTete);
}

/** The displayed tables: the snapshot with the queue laid over it, oldest first. */
export function superposerFile(
  tables: TablesWifi,
  operations: readonly OperationWifi[],
): TablesWifi {
  return appliquerOperations(tables, operations, true);
}

/**
 * The held tables after a partial answer (the records changed since the known revision
 * and those that left the tables), or null when the answer is not of that shape: then
 * nothing of it is applied.
 */
export function appliquerPartiel(
  tables: TablesWifi,
  partiel: { tables?: unknown; supprimes?: unknown },
): TablesWifi | null {
  const parTable = new Map<string, ChangementsTable>();
  const changees = partiel.tables ?? {};
  if (!estFiche(changees)) return null;
  for (const [table, liste] of Object.entries(changees)) {
    if (!Array.isArray(liste)) return null;
    for (const fiche of liste) {
      if (!estFiche(fiche) || !idDe(fiche)) return null;
      ajouterChangement(parTable, table, idDe(fiche), fiche);
    }
  }
  const supprimes = partiel.supprimes ?? [];
  if (!Array.isArray(supprimes)) return null;
  for (const s of supprimes) {
    if (!estFiche(s) || typeof s.table !== "string" || typeof s.id !== "string") return null;
    ajouterChangement(parTable, s.table, s.id, null);
  }
  return appliquerChangements(tables, parTable, false);
}
