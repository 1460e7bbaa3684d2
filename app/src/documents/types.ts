// Shapes shared by every document of the system: the request an A4 table document
// is built from, the organisation fields documents print, and the result record
// of every save, print and share.

export type Orientation = "portrait" | "landscape";
export type AlignementHorizontal = "left" | "center" | "right";
export type AlignementVertical = "top" | "middle" | "bottom";
export type Densite = "compact" | "normal" | "confort";

/** Alignment settings of one cell or one column; every member is optional. */
export interface AlignementCellule {
  h?: AlignementHorizontal;
  v?: AlignementVertical;
  pad?: Densite;
}

/**
 * The organisation fields that documents print. The settings record
 * `StructureOrganisation` carries them all, so it can be passed as is.
 */
export interface StructureDocument {
  nomOrganisme?: string;
  niveaux?: string[];
  mentionsDroite?: string;
  afficherLogo?: boolean;
  logoDataUrl?: string;
  villeSignature?: string;
  signataireFonction?: string;
  signataireTitre?: string;
  signataireNom?: string;
  apposerSignature?: boolean;
  signatureDataUrl?: string;
  apposerCachet?: boolean;
  cachetDataUrl?: string;
}

/** Every tabular A4 document (list, selection, record sheet, blank form) is one of these. */
export interface DemandeDocumentA4 {
  titre: string;
  reference?: string;
  dateDocument: string;
  structure: StructureDocument;
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  alignements?: AlignementHorizontal[];
  alignementsEntetes?: AlignementCellule[];
  alignementsCellules?: AlignementCellule[][];
  largeursColonnes?: string[];
  densiteTableau?: Densite | string;
  /** Least height of every body row, in points (rows to write in by hand). */
  hauteurLigneMinPt?: number;
  signable: boolean;
  orientation?: Orientation;
}

/** Outcome of a save, print or share, with a French message ready to show. */
export interface ResultatOperationFichier {
  ok: boolean;
  chemin?: string;
  message: string;
}

/** Error text of anything thrown, for the messages shown after a French prefix. */
export function texteErreur(erreur: unknown): string {
  if (erreur instanceof Error) return erreur.message || erreur.name;
  if (typeof erreur === "string") return erreur;
  if (erreur && typeof erreur === "object" && "message" in erreur) {
    return String((erreur as { message: unknown }).message);
  }
  return String(erreur);
}
