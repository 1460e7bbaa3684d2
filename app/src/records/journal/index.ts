// Chained audit journal: append, verify, read the latest entries.
export type { EntreeJournal, ResultatVerificationJournal } from "./types";
export { ACTIONS_JOURNAL, UTILISATEUR_PAR_DEFAUT } from "./actions";
export type { ActionJournal } from "./actions";
export { GENESE_JOURNAL, texteChaine, verifierChaine } from "./chaine";
export { ajouterEntreeJournal, lireEntreesRecentes, verifierJournal } from "./journal";
