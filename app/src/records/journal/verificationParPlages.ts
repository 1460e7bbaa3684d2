// Journal check split into parts of the timestamp index, each read and hashed on
// its own (in a worker each in the application), then joined: the first part's
// entries link to the genesis value, each later part's first entry to the last
// fingerprint of the part before it. Verdict and anomaly position are those of
// one pass over the whole journal in reading order.
import { empreinteEntree, GENESE_JOURNAL } from "./chaine";
import { parcourirJournal, type PlageJournal } from "./lectureParLots";
import type { ResultatVerificationJournal } from "./types";

/** What the check of one part reports. */
export interface BilanPlage {
  /** Entries in the part (all of them, also when the check stopped early). */
  total: number;
  /** Position in the part of the first entry whose links or fingerprint are wrong. */
  anomalie?: number;
  /** `hash_precedent` of the part's first entry (checked when the parts are joined). */
  premierPrecedent?: unknown;
  /** `hash_courant` of the last entry checked. */
  dernierCourant?: unknown;
}

/**
 * Checks the entries of `plage` in reading order. The first entry's link is
 * checked against the genesis value when `depuisGenese`, otherwise left to the join.
 */
export async function verifierPlage(
  idb: IDBDatabase,
  plage: PlageJournal,
  depuisGenese: boolean,
): Promise<BilanPlage> {
  let attendu: unknown = depuisGenese ? GENESE_JOURNAL : undefined;
  let position = 0;
  let anomalie: number | undefined;
  let premierPrecedent: unknown;
  const total = await parcourirJournal(
    idb,
    (lot) => {
      for (const entree of lot) {
        if (position === 0) premierPrecedent = entree.hash_precedent;
        const lien = position === 0 && !depuisGenese ? true : entree.hash_precedent === attendu;
        if (!lien || empreinteEntree(entree) !== entree.hash_courant) {
          anomalie = position;
          return false;
        }
        attendu = entree.hash_courant;
        position += 1;
      }
      return true;
    },
    undefined,
    plage,
  );
  return { total, anomalie, premierPrecedent, dernierCourant: attendu };
}

/** Joins the parts' reports, given in timestamp order. */
export function joindreBilans(bilans: readonly BilanPlage[]): ResultatVerificationJournal {
  let attendu: unknown = GENESE_JOURNAL;
  let position = 0;
  let total = 0;
  let anomalieIndex: number | undefined;
  for (const bilan of bilans) {
    total += bilan.total;
    if (anomalieIndex !== undefined || bilan.total === 0) continue;
    if (bilan.premierPrecedent !== attendu) anomalieIndex = position;
    else if (bilan.anomalie !== undefined) anomalieIndex = position + bilan.anomalie;
    else {
      attendu = bilan.dernierCourant;
      position += bilan.total;
    }
  }
  return anomalieIndex === undefined
    ? { intact: true, total }
    : { intact: false, total, anomalieIndex };
}

/**
 * Timestamps cutting the index into `parties` parts of about the same number of
 * entries (fewer parts when many entries share a timestamp), read by a key
 * cursor: no entry is loaded.
 */
export function decouperJournal(idb: IDBDatabase, parties: number): Promise<PlageJournal[]> {
  return new Promise((resoudre, rejeter) => {
    const transaction = idb.transaction("journal", "readonly");
    const index = transaction.objectStore("journal").index("horodatage");
    const coupures: IDBValidKey[] = [];
    const compte = index.count();
    compte.onsuccess = () => {
      const total = compte.result;
      const pas = Math.floor(total / parties);
      if (parties <= 1 || pas === 0) return;
      const curseur = index.openKeyCursor();
      let avances = 0;
      curseur.onsuccess = () => {
        const c = curseur.result;
        if (!c) return;
        if (avances > 0) {
          const derniere = coupures[coupures.length - 1];
          if (derniere === undefined || indexedDB.cmp(c.key, derniere) > 0) coupures.push(c.key);
        }
        if (avances < parties - 1) {
          avances += 1;
          c.advance(pas);
        }
      };
    };
    transaction.oncomplete = () => {
      const plages: PlageJournal[] = [];
      let depuis: IDBValidKey | undefined;
      for (const avant of coupures) {
        plages.push(depuis === undefined ? { avant } : { depuis, avant });
        depuis = avant;
      }
      plages.push(depuis === undefined ? {} : { depuis });
      resoudre(plages);
    };
    transaction.onerror = () => rejeter(transaction.error);
    transaction.onabort = () => rejeter(transaction.error);
  });
}

/** Checks the journal part by part with `verifierUne` (run in parallel) and joins the reports. */
export async function verifierParPlages(
  idb: IDBDatabase,
  parties: number,
  verifierUne: (plage: PlageJournal, depuisGenese: boolean) => Promise<BilanPlage>,
): Promise<ResultatVerificationJournal> {
  const plages = await decouperJournal(idb, parties);
  return joindreBilans(await Promise.all(plages.map((p, i) => verifierUne(p, i === 0))));
}
