// Pure rules of the hash chain: chained text, fingerprint, verification of a
// list of entries already in reading order.
import { empreinteSha256 } from "../../commun/empreinte";
import type { EntreeJournal, ResultatVerificationJournal } from "./types";

/**
 * Stands for "no previous entry": `hash_precedent` of the first entry. Fixed
 * forever (SHA-256 of "ZOBRIX journal d'audit : aucune entrée précédente").
 */
export const GENESE_JOURNAL = "7c992e664923b4ac818a62fcf423a6642ab9c049068c8a5ebfd240096d23a693";

type ChampsChaines = Pick<
  EntreeJournal,
  "hash_precedent" | "horodatage" | "utilisateur" | "action" | "cible" | "details"
>;

/** The six chained values joined by "|", each written as text. */
export function texteChaine(e: ChampsChaines): string {
  return [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details]
    .map((v) => String(v))
    .join("|");
}

/** `hash_courant` an entry must carry. */
export function empreinteEntree(e: ChampsChaines): string {
  return empreinteSha256(texteChaine(e));
}

/**
 * Incremental check: entries are given lot after lot, in reading order. Returns
 * the position (from 0 over all lots) of the first bad entry, or undefined.
 */
export function creerVerificationChaine(): (lot: readonly EntreeJournal[]) => number | undefined {
  let attendu = GENESE_JOURNAL;
  let position = 0;
  return (lot) => {
    for (const entree of lot) {
      if (entree.hash_precedent !== attendu || empreinteEntree(entree) !== entree.hash_courant)
        return position;
      attendu = entree.hash_courant;
      position += 1;
    }
    return undefined;
  };
}

/** Checks links and fingerprints of entries given in reading order. */
export function verifierChaine(entrees: readonly EntreeJournal[]): ResultatVerificationJournal {
  const anomalieIndex = creerVerificationChaine()(entrees);
  return anomalieIndex === undefined
    ? { intact: true, total: entrees.length }
    : { intact: false, total: entrees.length, anomalieIndex };
}
