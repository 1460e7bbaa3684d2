// Module catalogue: definitions of the five trade modules and their pure rules.
export type {
  DefinitionChamp,
  DefinitionModule,
  DescripteurDocument,
  Indicateur,
  TriDefaut,
  TypeChamp,
  ValeursFiche,
} from "./types";
export { TYPES_CHAMP } from "./types";
export {
  CatalogueModules,
  TABLES_MODULES,
  estTableModule,
  trouverChamp,
  trouverModule,
  trouverModuleParTable,
} from "./catalogue";
export {
  appliquerCalculs,
  estAffichageMontant,
  estTotalisable,
  lireNombre,
  OPTIONS_MODE_PAIEMENT,
  STATUT_ANNULEE,
} from "./regles";
