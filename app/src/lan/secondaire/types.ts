// Records the secondary-device client exchanges with the owner's LAN server and keeps
// on the phone. Field names are those of the wire format.

/** A module record as it travels on the LAN (envelope fields included). */
export type FicheWifi = Record<string, unknown> & { id?: unknown };

/** Snapshot tables: module table name → list of records. */
export type TablesWifi = Record<string, FicheWifi[]>;

/** The public account of the session (no salt, no fingerprint). */
export interface CompteWifi {
  id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  [cle: string]: unknown;
}

/** One change, as queued and as sent to the mutate route. */
export interface OperationWifi {
  op_uuid: string;
  type: "upsert" | "delete";
  table: string;
  record?: FicheWifi;
  id?: string;
  base_version?: number;
  cree_le: string;
}

/** A change of the module screen before it becomes an operation. */
export type ChangementWifi =
  | { type: "upsert"; table: string; record: FicheWifi; base_version?: number }
  | { type: "delete"; table: string; id: string };

/** A queued change, stored with the account that made it. */
export interface EntreeFileWifi {
  seq?: number;
  op_uuid: string;
  compte_id: string;
  identifiant: string;
  operation: OperationWifi;
  /** A conflict settled in favour of this device's version: sent with `force`. */
  force?: boolean;
  /** Put back by "Reporter" in the conflict dialog: sent by "Synchroniser" only. */
  differe?: boolean;
}

/** A queued change the owner's server refused during a replay, kept to be shown. */
export interface RefusWifi {
  seq?: number;
  compte_id: string;
  operation: OperationWifi;
  statut: number;
  erreur: string;
  refuse_le: string;
}
