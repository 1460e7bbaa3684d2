// Shape of the module catalogue: plain data plus a few pure operations
// (automatic values, formulas, key figures). Screens, documents, CSV,
// backups and sync learn everything module-specific from these records.

/** The eight field types; they decide input control, validation, sorting and display. */
export type TypeChamp =
  "texte" | "textarea" | "date" | "select" | "statut" | "entier" | "montant" | "calcule";

export const TYPES_CHAMP: readonly TypeChamp[] = [
  "texte",
  "textarea",
  "date",
  "select",
  "statut",
  "entier",
  "montant",
  "calcule",
];

/** Field values of one record, keyed by field key (envelope fields may be present too). */
export type ValeursFiche = Record<string, unknown>;

export interface DefinitionChamp {
  /** snake_case key: property of stored records, CSV header, sync packages. */
  cle: string;
  /** Full French label. */
  libelle: string;
  type: TypeChamp;
  /** The form refuses to save while the value is empty. */
  obligatoire?: boolean;
  /** Short value: may share a form row or a phone half-column. */
  court?: boolean;
  /** Allowed values of a `select` or `statut` field; the first one is the default. */
  options?: readonly string[];
  /** Value proposed for a new record and filled in by CSV import when the cell is empty. */
  auto?: () => string;
  /** Formula of a `calcule` field over the record's current values. */
  calcule?: (valeurs: ValeursFiche) => number;
  /**
   * Value per unit (a price per m², a margin per m², a daily rate): adding it up over
   * records means nothing, so totals rows leave its cell empty.
   */
  parUnite?: boolean;
}

export interface Indicateur {
  libelle: string;
  /** The value is formatted as an amount; otherwise shown as a plain number. */
  estMontant?: boolean;
  formule: (fiches: readonly ValeursFiche[]) => number;
}

export interface DescripteurDocument {
  id: string;
  nom: string;
  format: "A4";
  signable: boolean;
}

export interface TriDefaut {
  colonne: string;
  sens: "asc" | "desc";
}

export interface DefinitionModule {
  /** "module1" … "module5"; used in storage keys and file names. */
  id: string;
  nom: string;
  nomCourt: string;
  /** Icon file `icones/<icone>.svg` among the application's assets. */
  icone: string;
  /** Store table holding the module's records. */
  table: string;
  /** What one record is, singular; used in form and sheet titles. */
  objetCentral: string;
  /** Fields in form order. */
  champs: readonly DefinitionChamp[];
  /** The six list columns; the first one identifies a record on screens and documents. */
  colonnes: readonly string[];
  triDefaut: TriDefaut;
  indicateurs: readonly Indicateur[];
  documents: readonly DescripteurDocument[];
  /** Example records: the module's own stored values, computed fields excepted. */
  exemples: readonly ValeursFiche[];
}
