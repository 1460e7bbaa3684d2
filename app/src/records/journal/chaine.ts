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

/** Checks links and fingerprints of entries given in reading order. */
export function verifierChaine(entrees: readonly EntreeJournal[]): ResultatVerificationJournal {
  let attendu = GENESE_JOURNAL;
  for (let i = 0; i < entrees.length; i++) {
    const entree = entrees[i];
    if (entree.hash_precedent !== attendu || empreinteEntree(entree) !== entree.hash_courant) {
      return { intact: false, total: entrees.length, anomalieIndex: i };
    }
    attendu = entree.hash_courant;
  }
  return { intact: true, total: entrees.length };
}
