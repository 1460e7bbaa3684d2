// Records kept by the local store.
import type { ValeursFiche } from "../catalogue";

/** Envelope fields that every module record carries. */
export interface EnveloppeEnregistrement {
  id: string;
  op_uuid: string;
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple: boolean;
  est_formation: boolean;
}

/** A stored module record: field values plus the envelope. */
export type FicheModule = ValeursFiche & EnveloppeEnregistrement;

/** One deleted record, kept so that other devices delete it too. */
export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

/** Row of the key/value tables `parametres` and `meta`. */
export interface LigneCleValeur {
  cle: string;
  valeur: unknown;
}

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  /** The organisation record, absent when the data held none. */
  structure?: Record<string, unknown>;
}

/** Outcome of a store operation: the payload, or a French message ready to show. */
export type Resultat<T extends object> = ({ ok: true } & T) | { ok: false; message: string };
