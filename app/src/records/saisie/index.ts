// Date and amount entry standard: pure rules and the date field.
export type { ControleDate } from "./dates";
export {
  cleTriDate,
  dateDuJour,
  isoVersJjMmAaaa,
  joursDansMois,
  masquerDateSaisie,
  messageDateInexistante,
  MESSAGE_ANNEE,
  MESSAGE_DATE_OBLIGATOIRE,
  MESSAGE_FORMAT_DATE,
  MESSAGE_JOUR,
  MESSAGE_MOIS,
  segmentDateAuCurseur,
  validerDateProgressive,
  validerDateStricte,
} from "./dates";
export {
  estAffichageMontant,
  formaterMontant,
  formaterNombreSaisie,
  lireNombreSaisi,
} from "./montants";
export { ChampDate } from "./ChampDate";
export type { ProprietesChampDate } from "./ChampDate";
export {
  ANNEES_CALENDRIER,
  JOURS_SEMAINE,
  MOIS_FRANCAIS,
  grilleDuMois,
  moisInitial,
} from "./calendrier";
