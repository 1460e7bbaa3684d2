// Records of the chained audit journal.

/** One audit entry; `hash_courant` chains it to the entry before it. */
export interface EntreeJournal {
  id: string;
  /** Time of the append, ISO 8601 UTC with milliseconds. */
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export interface ResultatVerificationJournal {
  intact: boolean;
  /** Number of entries read. */
  total: number;
  /** Position (from 0, reading order) of the first bad entry; only when not intact. */
  anomalieIndex?: number;
}
