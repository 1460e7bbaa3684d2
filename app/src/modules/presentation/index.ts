// Layout rules: field presentation, form rows, phone columns, compact list columns.
export type { RegleAbreviation } from "./abreviations";
export { TableAbreviations } from "./abreviations";
export { largeurEstimeeEm } from "./largeurTexte";
export type { PresentationChamp } from "./presentationChamp";
export { EXEMPLE_TELEPHONE, libelleCourt, presentationChamp } from "./presentationChamp";
export type { LargeurChamp, ProfilLargeur } from "./profilLargeur";
export { POIDS_PROFIL, profilLargeurChamp } from "./profilLargeur";
export type { ColonneMobile, PlacementChamp } from "./agencement";
export { agencerFormulaire, colonnesMobiles, repartirPourcentages } from "./agencement";
export type { AlignementColonne, ColonneCompacte } from "./colonnesCompactes";
export {
  colonnesListeCompacte,
  estMontantCompact,
  libelleColonneCompacte,
} from "./colonnesCompactes";
export { ajusterTexteUneLigne } from "./ajustementTexte";
export type { AttributsChampAgence, ReglageLargeur } from "./champAgence";
export { attributsChampAgence } from "./champAgence";
