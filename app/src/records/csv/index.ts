// CSV exchange of module lists: pure writing and reading rules (no DOM, no store).
export {
  echapperCsv,
  enteteCsv,
  ligneCsv,
  nomFichierCsv,
  texteCsv,
  TYPE_MIME_CSV,
  FIN_LIGNE_EXPORT,
  MARQUE_ORDRE_OCTETS,
} from "./ecriture";
export { choisirSeparateur, decouperLigneCsv, LecteurCsv } from "./decoupage";
export type { EnregistrementLu } from "./decoupage";
export { decoderTexteCsv } from "./decodage";
export { lireDateCsv, lireNombreCsv, retirerProtection } from "./valeurs";
export { colonnesImport, convertirLigne, preparerImportCsv } from "./preparation";
export type { ImportPrepare, OptionsPreparation } from "./preparation";
export {
  MESSAGE_AUCUNE_DONNEE,
  MESSAGE_ILLISIBLE,
  MESSAGE_ROLE_LECTEUR,
  SUITE_REFUS,
  TAILLE_MAX_CSV_OCTETS,
  messageExport,
  messageFichierTropGrand,
  messageImport,
} from "./messages";
