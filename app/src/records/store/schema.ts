// Store layout: the five fixed tables plus one table per catalogue module,
// whose indexes are derived from the module's first four list columns.
import { CatalogueModules } from "../catalogue";
import type { DefinitionModule } from "../catalogue";
import { CHAMP_INDICE_FORMATION } from "./indiceFormation";

/** Key of the tombstone list in table `meta`. */
export const CLE_TOMBSTONES = "tombstones_sync";
/** Key of the organisation record in table `parametres`. */
export const CLE_STRUCTURE = "structure";

const TABLES_FIXES: Readonly<Record<string, string>> = {
  comptes: "id, identifiant, role, actif",
  parametres: "cle",
  journal: "id, horodatage, action, cible",
  meta: "cle",
  formation: "id, apprenant_id, module_id, etat",
};

/**
 * Index list of a module table. First layout: `id`, then the common three, then four
 * list columns, each once; second: the training flag as a number added (counting
 * records without reading them). Third: `id` and that flag only — module tables are
 * read whole and filtered in memory, so no screen or query used the others, and every
 * index entry is written again by each record write (a restore of 50 000 records
 * writes 400 000 of them).
 */
export function indexTableModule(module: DefinitionModule, disposition = DISPOSITION_BASE): string {
  if (disposition >= 3) return `id, ${CHAMP_INDICE_FORMATION}`;
  const cles = ["id", "cree_le", "est_exemple", "est_formation", ...module.colonnes.slice(0, 4)];
  if (disposition >= 2) cles.push(CHAMP_INDICE_FORMATION);
  return [...new Set(cles)].join(", ");
}

/**
 * Layout of the current store: 1 = first release, 2 = numeric training flag indexed,
 * 3 = that flag the only index of the module tables.
 */
export const DISPOSITION_BASE = 3;

/** Dexie schema of the whole database in a given layout, derived from the catalogue. */
export function schemaBase(
  modules: readonly DefinitionModule[] = CatalogueModules,
  disposition = DISPOSITION_BASE,
): Record<string, string> {
  const schema: Record<string, string> = { ...TABLES_FIXES };
  for (const module of modules) schema[module.table] = indexTableModule(module, disposition);
  return schema;
}
