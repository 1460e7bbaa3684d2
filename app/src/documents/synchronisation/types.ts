// Records shared by the sync package, the pending conflicts and the conflict dialog.
import type { ValeursFiche } from "../../records/catalogue";

/**
 * Where a conflict was raised: "paquet" while importing a package, "wifi" when the
 * principal device refused a secondary device's write (HTTP 409), "local" on the
 * owner's own device (a form saved over a record that moved on, a pulled change
 * that displaced an owner edit).
 */
export type SourceConflit = "paquet" | "wifi" | "local";

/** One record edited in parallel on two sides, waiting for the user's choice. */
export interface ConflitSynchronisation {
  /** Module table of the record. */
  table: string;
  /** Record id. */
  id: string;
  /** The record as this device (or this form) has it. */
  local: ValeursFiche;
  /** The record as the other side has it (the package, or the principal device). */
  distant: ValeursFiche;
  source: SourceConflit;
  /** Badge text of the dialog: where the conflict comes from. */
  origine: string;
  /**
   * Which side is the copy held in this device's store when the conflict was
   * raised: "local" for a package, "distant" for a stale form or a pulled change.
   * Resolving on the owner's device re-reads that record and refreshes the
   * comparison when it moved on. Absent: "local".
   */
  cote_stocke?: "local" | "distant";
}

export type ChoixConflit = "local" | "distant";

/**
 * Outcome of one resolution. `conflitActualise`: nothing was written because the
 * stored record changed since the comparison; the dialog shows this one instead.
 */
export type ResultatResolution =
  | { ok: true; message: string }
  | { ok: false; message: string; conflitActualise?: ConflitSynchronisation };

/**
 * Applies the user's choice for one conflict. The owner's device writes into its
 * own store (`creerResolveurLocal`); a secondary device resolves through the LAN.
 * The dialog removes the entry from the pending list after `ok`.
 */
export interface ResolveurConflits {
  resoudre(conflit: ConflitSynchronisation, choix: ChoixConflit): Promise<ResultatResolution>;
  /**
   * "Reporter": keeps what the list alone would lose before the list is emptied (a
   * secondary device puts its edits back in its offline queue). A refusal keeps the list.
   */
  reporter?(conflits: readonly ConflitSynchronisation[]): Promise<ResultatResolution>;
}

/** Badge of a conflict raised by the principal device on the LAN. */
export const ORIGINE_CONFLIT_WIFI = "Conflit Wi-Fi (HTTP 409)";
/** Badge of a conflict found while importing a package. */
export const ORIGINE_CONFLIT_PAQUET = "Conflit paquet local (.json)";
/** Badge of a form saved over a record that changed while it was open. */
export const ORIGINE_CONFLIT_FORMULAIRE = "Fiche modifiée pendant la saisie";
