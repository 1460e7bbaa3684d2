// Reads the whole journal in index order (horodatage, then id) inside one
// read-only transaction, lot by lot. The journal has no size limit: reading it
// in one piece would hold every entry in memory at once. The next lot is
// requested before the current one is handed over, so the request is already
// in flight while the caller hashes.
import type { EntreeJournal } from "./types";

// Smaller lots cost more requests; measured in bench/records.
export const TAILLE_LOT_JOURNAL = 20000;

/** Timestamps from `depuis` (included) to `avant` (excluded); a missing bound is open. */
export interface PlageJournal {
  depuis?: IDBValidKey;
  avant?: IDBValidKey;
}

function intervalle(
  bas: IDBValidKey | undefined,
  avant: IDBValidKey | undefined,
): IDBKeyRange | null {
  if (bas === undefined) return avant === undefined ? null : IDBKeyRange.upperBound(avant, true);
  return avant === undefined
    ? IDBKeyRange.lowerBound(bas)
    : IDBKeyRange.bound(bas, avant, false, true);
}

/**
 * Calls `traiter` with each lot in order; `traiter` returns false to stop early.
 * Resolves with the number of entries in the index (all of them, also when
 * stopped early), read in the same transaction. `plage` limits the reading to
 * part of the timestamps (the whole journal by default).
 */
export function parcourirJournal(
  idb: IDBDatabase,
  traiter: (lot: EntreeJournal[]) => boolean,
  tailleLot = TAILLE_LOT_JOURNAL,
  plage: PlageJournal = {},
): Promise<number> {
  return new Promise((resoudre, rejeter) => {
    const transaction = idb.transaction("journal", "readonly");
    const index = transaction.objectStore("journal").index("horodatage");
    let total = 0;
    let arrete = false;
    let dernier: { horodatage: IDBValidKey; id: IDBValidKey } | undefined;
    let demande = tailleLot;

    const dejaLu = (e: EntreeJournal): boolean =>
      dernier !== undefined &&
      indexedDB.cmp(e.horodatage, dernier.horodatage) === 0 &&
      indexedDB.cmp(e.id, dernier.id) <= 0;

    const lire = () => {
      // Entries sharing the last timestamp were read up to the last id: start at
      // that timestamp again and drop the ones already seen (a prefix of the lot).
      const requete = index.getAll(
        intervalle(dernier?.horodatage ?? plage.depuis, plage.avant),
        demande,
      );
      requete.onsuccess = () => {
        if (arrete) return; // requested before the caller stopped
        const bruts = requete.result as EntreeJournal[];
        let debut = 0;
        while (debut < bruts.length && dejaLu(bruts[debut])) debut++;
        const fin = bruts.length < demande;
        if (debut === bruts.length && !fin) {
          demande *= 2; // a lot made only of already-read ties: widen and read again
          lire();
          return;
        }
        const lot = debut === 0 ? bruts : bruts.slice(debut);
        if (lot.length > 0)
          dernier = { horodatage: lot[lot.length - 1].horodatage, id: lot[lot.length - 1].id };
        demande = tailleLot;
        if (!fin) lire();
        total += lot.length;
        if (!traiter(lot)) {
          arrete = true;
          const compte = index.count(intervalle(plage.depuis, plage.avant) ?? undefined);
          compte.onsuccess = () => {
            total = compte.result;
          };
        }
      };
    };

    transaction.oncomplete = () => resoudre(total);
    transaction.onerror = () => rejeter(transaction.error);
    transaction.onabort = () => rejeter(transaction.error);
    lire();
  });
}
