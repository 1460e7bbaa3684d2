// Chained audit journal: append, verify, read the latest entries.
export type { EntreeJournal, ResultatVerificationJournal } from "./types";
export type { AjoutJournal, EntreeDemandee } from "./journal";
export { ACTIONS_JOURNAL, UTILISATEUR_PAR_DEFAUT } from "./actions";
export type { ActionJournal } from "./actions";
export { GENESE_JOURNAL, texteChaine, verifierChaine } from "./chaine";

/**
 * ajouterEntreeJournal(utilisateur, action, cible, details) → { entree }: append on its own.
 * ecrireEntreeJournal(base, utilisateur, action, cible, details) → the entry; for
 * writers that change other tables too: call it inside their own read-write
 * transaction that includes `journal`, so the entry commits with their writes.
 * It throws on failure, which aborts that transaction.
 * ouvrirAjoutJournal(base, utilisateur) → ajouter(demandees): for bulk writers, inside
 * their transaction; each call chains and adds its entries after the previous ones.
 * verifierJournal() → { intact, total, anomalieIndex? }.
 * lireEntreesRecentes(nombre = 80) → { entrees }, newest first.
 */
export {
  ajouterEntreeJournal,
  ecrireEntreeJournal,
  ouvrirAjoutJournal,
  lireEntreesRecentes,
  verifierJournal,
} from "./journal";
