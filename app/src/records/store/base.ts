// The local database on IndexedDB (through Dexie).
import Dexie from "dexie";
import type { Table } from "dexie";
import { NOM_BASE } from "../../commun/identite";
import type { EntreeJournal } from "../journal/types";
import { CatalogueModules } from "../catalogue";
import {
  CHAMP_INDICE_FORMATION,
  indiceFormation,
  middlewareIndiceFormation,
} from "./indiceFormation";
import { schemaBase } from "./schema";
import type { FicheModule, LigneCleValeur } from "./types";

/**
 * Durability asked of every transaction. Power cuts are common where ZOBRIX is used, and
 * with "relaxed" a browser may report a write complete before it reaches the disk:
 * "strict" makes "Enregistrement créé" mean on disk. bench/records measures the cost.
 */
export type DurabiliteEcriture = "strict" | "relaxed";
export const DURABILITE_ECRITURE: DurabiliteEcriture = "strict";

export class BaseLocale extends Dexie {
  declare comptes: Table<Record<string, unknown>, string>;
  declare parametres: Table<LigneCleValeur, string>;
  declare journal: Table<EntreeJournal, string>;
  declare meta: Table<LigneCleValeur, string>;
  declare formation: Table<Record<string, unknown>, string>;

  /** `durabilite`: "relaxed" only to measure what strict writes cost (bench/records). */
  constructor(nom: string = NOM_BASE, durabilite: DurabiliteEcriture = DURABILITE_ECRITURE) {
    super(nom, { chromeTransactionDurability: durabilite });
    this.use(middlewareIndiceFormation(new Set(CatalogueModules.map((m) => m.table))));
    // Dexie multiplies its version by 10 on the native database: 0.1 is native
    // version 1 (first layout), 0.2 native version 2 (numeric training flag), 0.3 native
    // version 3 (unused indexes of the module tables dropped).
    this.version(0.1).stores(schemaBase(CatalogueModules, 1));
    // Every stored record is written again once, with its flag derived: all in
    // the upgrade's own transaction, so an interrupted upgrade changes nothing.
    this.version(0.2)
      .stores(schemaBase(CatalogueModules, 2))
      .upgrade(async (transaction) => {
        for (const module of CatalogueModules)
          await transaction
            .table(module.table)
            .toCollection()
            .modify((fiche: Record<string, unknown>) => {
              fiche[CHAMP_INDICE_FORMATION] = indiceFormation(fiche);
            });
      });
    // Only the indexes go: the records stay as stored, and the browser drops the index
    // entries inside the upgrade's transaction (all or nothing).
    this.version(0.3).stores(schemaBase(CatalogueModules, 3));
  }

  /** The table of a module (name from the catalogue). */
  tableModule(table: string): Table<FicheModule, string> {
    return this.table(table);
  }
}

// Dexie switches its debug mode on by itself for pages served from 127.0.0.1
// (browser mode): long stack traces on every promise, measured to slow journal
// verification about twofold (bench/records). Errors still carry their message.
Dexie.debug = false;

let baseActive: BaseLocale | undefined;

/** The database every operation works on (the principal's store unless replaced). */
export function baseCourante(): BaseLocale {
  baseActive ??= new BaseLocale();
  return baseActive;
}

/**
 * Makes `base` the database of every later operation (a secondary device's own
 * training store, a test database). Returns the previous one.
 */
export function utiliserBase(base: BaseLocale): BaseLocale | undefined {
  const precedente = baseActive;
  baseActive = base;
  return precedente;
}
