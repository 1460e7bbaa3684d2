// Texts of the help topics, computed from the catalogue so that every module,
// present or future, has its page.
import type { DefinitionModule } from "../records/catalogue/types";

/** "Document A4" when the module has no document. */
export function documentAide(module: DefinitionModule): string {
  return module.documents[0]?.nom ?? "Document A4";
}

/** Labels of the required fields, or of the first four fields when none is required. */
export function champsAide(module: DefinitionModule): string {
  const requis = module.champs.filter((champ) => champ.obligatoire);
  const champs = requis.length > 0 ? requis : module.champs.slice(0, 4);
  return champs.map((champ) => champ.libelle).join(", ");
}
