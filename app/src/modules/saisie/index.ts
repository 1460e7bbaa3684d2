// The date field and its calendar; the date and amount rules themselves live in commun/.
export { ChampDate } from "./ChampDate";
export type { ProprietesChampDate } from "./ChampDate";
export {
  ANNEES_CALENDRIER,
  JOURS_SEMAINE,
  MOIS_FRANCAIS,
  grilleDuMois,
  moisInitial,
} from "./calendrier";
