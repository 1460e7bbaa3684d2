// Chained audit journal: append, verify, read the latest entries.
export type { EntreeJournal, ResultatVerificationJournal } from "./types";
export type { EntreeDemandee } from "./journal";
export { ACTIONS_JOURNAL, UTILISATEUR_PAR_DEFAUT } from "./actions";
export type { ActionJournal } from "./actions";
export { GENESE_JOURNAL, texteChaine, verifierChaine } from "./chaine";

/**
 * ajouterEntreeJournal(utilisateur, action, cible, details) → { entree }: append on its own.
 * ecrireEntreeJournal(base, utilisateur, action, cible, details) → the entry; for
 * writers that change other tables too: call it inside their own read-write
 * transaction that includes `journal`, so the entry commits with their writes.
 * It throws on failure, which aborts that transaction.
 * ecrireEntreesJournal(base, utilisateur, demandees, surLot?) → the entries: several
 * appends in order, in lots, under the same rule (bulk writers).
 * verifierJournal() → { intact, total, anomalieIndex? }.
 * lireEntreesRecentes(nombre = 80) → { entrees }, newest first.
 */
export {
  ajouterEntreeJournal,
  ecrireEntreeJournal,
  ecrireEntreesJournal,
  lireEntreesRecentes,
  verifierJournal,
} from "./journal";
