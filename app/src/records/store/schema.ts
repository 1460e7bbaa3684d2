// Store layout: the five fixed tables plus one table per catalogue module,
// whose indexes are derived from the module's first four list columns.
import { CatalogueModules } from "../catalogue";
import type { DefinitionModule } from "../catalogue";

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

/** Index list of a module table: `id` first, then the common three, then four list columns, each once. */
export function indexTableModule(module: DefinitionModule): string {
  const cles = ["id", "cree_le", "est_exemple", "est_formation", ...module.colonnes.slice(0, 4)];
  return [...new Set(cles)].join(", ");
}

/** Dexie schema of the whole database, derived from the catalogue. */
export function schemaBase(
  modules: readonly DefinitionModule[] = CatalogueModules,
): Record<string, string> {
  const schema: Record<string, string> = { ...TABLES_FIXES };
  for (const module of modules) schema[module.table] = indexTableModule(module);
  return schema;
}
