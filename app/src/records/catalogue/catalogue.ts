// The ordered catalogue of modules. Its order is the order of menus, help,
// home-screen counts and every loop over all modules. Adding a module means
// adding a definition here (the store derives its table from it).
import { MODULE_CHANTIERS } from "./module1Chantiers";
import { MODULE_BAREMES } from "./module2Baremes";
import { MODULE_STOCKS } from "./module3Stocks";
import { MODULE_CONTACTS } from "./module4Contacts";
import { MODULE_CAISSE } from "./module5Caisse";
import type { DefinitionChamp, DefinitionModule } from "./types";

export const CatalogueModules: readonly DefinitionModule[] = [
  MODULE_CHANTIERS,
  MODULE_BAREMES,
  MODULE_STOCKS,
  MODULE_CONTACTS,
  MODULE_CAISSE,
];

/** Store table names of the modules, in catalogue order. */
export const TABLES_MODULES: readonly string[] = CatalogueModules.map((m) => m.table);

export function trouverModule(id: string): DefinitionModule | undefined {
  return CatalogueModules.find((m) => m.id === id);
}

export function trouverModuleParTable(table: string): DefinitionModule | undefined {
  return CatalogueModules.find((m) => m.table === table);
}

export function estTableModule(table: unknown): table is string {
  return typeof table === "string" && TABLES_MODULES.includes(table);
}

export function trouverChamp(module: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return module.champs.find((c) => c.cle === cle);
}
