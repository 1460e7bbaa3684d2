// Documents: A4 table documents (PDF, print, preview), layout preferences,
// record sheets, blank forms, certificates and the host bridge.
export type {
  AlignementCellule,
  AlignementHorizontal,
  AlignementVertical,
  DemandeDocumentA4,
  Densite,
  Orientation,
  ResultatOperationFichier,
  StructureDocument,
} from "./types";
export {
  enregistrerFichier,
  hoteNatifPresent,
  lienWhatsApp,
  ouvrirWhatsApp,
  partagerFichier,
  rendrePagesPdf,
  rendrePagesPdfDisponible,
} from "./hote/pontHote";
export { imprimerPdfOuHtml } from "./hote/impressionHote";
export { nomDossierApplication, texteVersBase64, octetsVersBase64 } from "./hote/encodage";
export {
  geometriePage,
  libelleOrientation,
  libelleCourtOrientation,
  type GeometriePageA4,
} from "./preferences/geometrie";
export {
  lirePreferencesOrientation,
  memoriserOrientation,
  orientationPour,
  orientationRecommandee,
  retablirOrientations,
  type PreferencesOrientation,
  type TypeDocument,
} from "./preferences/orientation";
export {
  alignementEffectif,
  alignementParDefaut,
  alignerCellule,
  alignerColonne,
  changerDensite,
  cleCellule,
  CLE_LIGNE_ENTETE,
  memoriserProfilAlignement,
  nombreReglagesAlignement,
  normaliserProfilAlignement,
  PADDING_HTML,
  profilAlignementModule,
  profilAlignementVide,
  reinitialiserProfilAlignement,
  type ProfilAlignementTableau,
} from "./preferences/alignement";
export { SelecteurOrientation } from "./composants/SelecteurOrientation";
export { BarreAlignement } from "./composants/BarreAlignement";
export {
  cibleCellule,
  cibleEntete,
  cibleOuverture,
  infobulleEntete,
  libelleBoutonAlignement,
  type CibleAlignement,
  type PorteeAlignement,
} from "./composants/cibleAlignement";
export { CarteOrientationParametres } from "./composants/CarteOrientationParametres";
export { construireDefinitionTableauA4 } from "./pdf/definitionTableau";
export { chargerGenerateurPdf, rendrePdfBase64 } from "./pdf/generateur";
export { exporterPdfA4, genererPdfA4Base64, type ResultatExportPdf } from "./pdf/exportPdf";
export {
  construireDocumentImpressionHtml,
  echapperHtml,
} from "./impression/documentImpressionHtml";
export { imprimerDocumentA4 } from "./impression/imprimerDocument";
export { VisualiseurA4 } from "./visualiseur/VisualiseurA4";
export { genererCertificat } from "./certificat/genererCertificat";
export { type DemandeCertificat } from "./certificat/definitionCertificat";
export {
  IDENTITE_EDITEUR,
  NUMERO_SUPPORT_WHATSAPP,
  svgEnDataUrl,
  type IdentiteEditeur,
} from "./certificat/identiteEditeur";
