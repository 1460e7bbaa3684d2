// The organisation record (`structure`): identity, country, currency, signatory
// and document images. Every read lays the stored fields over the defaults, so
// a record written by an older version, a backup or a snapshot always reads whole.
import { CODE_PAYS_DEFAUT, mentionsPourPays, paysParCode, type PaysDevise } from "./pays";

export interface StructureOrganisation {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
  /** Days a client quote holds, printed as its validity date. */
  validiteDevisJours: number;
  /** How the organisation is paid, one line each (cash, mobile money numbers, bank), printed on quotes and invoices. */
  moyensPaiement: string;
}

/** A quote holds this many days unless the organisation sets another figure. */
export const VALIDITE_DEVIS_DEFAUT = 30;
export const VALIDITE_DEVIS_MAX = 365;

/** A validity typed or stored: a whole number of days from 1 to 365, else undefined. */
export function lireValiditeDevis(valeur: unknown): number | undefined {
  const n = typeof valeur === "string" && valeur.trim() !== "" ? Number(valeur) : valeur;
  return typeof n === "number" && Number.isInteger(n) && n >= 1 && n <= VALIDITE_DEVIS_MAX
    ? n
    : undefined;
}

export type CleImageStructure = "logoDataUrl" | "signatureDataUrl" | "cachetDataUrl";
export type CleCaseStructure = "afficherLogo" | "apposerSignature" | "apposerCachet";

export function structureParDefaut(): StructureOrganisation {
  const pays = paysParCode(CODE_PAYS_DEFAUT);
  return {
    nomOrganisme: "Mon Entreprise",
    niveaux: [],
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: mentionsPourPays(pays),
    villeSignature: "Brazzaville",
    signataireTitre: "",
    signataireNom: "",
    signataireFonction: "Le Responsable",
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
    validiteDevisJours: VALIDITE_DEVIS_DEFAUT,
    moyensPaiement: "",
  };
}

const CLES_TEXTE = [
  "nomOrganisme",
  "paysCode",
  "devise",
  "mentionsDroite",
  "villeSignature",
  "signataireTitre",
  "signataireNom",
  "signataireFonction",
  "moyensPaiement",
] as const;
const CLES_BOOLEEN = ["afficherLogo", "apposerSignature", "apposerCachet"] as const;
const CLES_IMAGE = ["logoDataUrl", "signatureDataUrl", "cachetDataUrl"] as const;

/**
 * Reads a stored (or received) organisation record over the defaults. A key that is
 * missing — or holds a value of the wrong kind, which would break every amount or
 * document drawn from it — takes its default; unknown keys are kept as they are.
 */
export function lireStructure(stockee: unknown): StructureOrganisation {
  const resultat: StructureOrganisation = structureParDefaut();
  if (!stockee || typeof stockee !== "object" || Array.isArray(stockee)) return resultat;
  const source = stockee as Record<string, unknown>;
  const cible = resultat as unknown as Record<string, unknown>;
  for (const [cle, valeur] of Object.entries(source)) {
    if (!(cle in cible) && !(CLES_IMAGE as readonly string[]).includes(cle)) cible[cle] = valeur;
  }
  for (const cle of CLES_TEXTE) if (typeof source[cle] === "string") cible[cle] = source[cle];
  for (const cle of CLES_BOOLEEN) if (typeof source[cle] === "boolean") cible[cle] = source[cle];
  for (const cle of CLES_IMAGE) {
    if (typeof source[cle] === "string" && source[cle] !== "") cible[cle] = source[cle];
  }
  resultat.validiteDevisJours =
    lireValiditeDevis(source.validiteDevisJours) ?? VALIDITE_DEVIS_DEFAUT;
  if (Array.isArray(source.niveaux)) {
    resultat.niveaux = source.niveaux.filter((ligne): ligne is string => typeof ligne === "string");
  }
  return resultat;
}

/** The country row of a structure; a code not in the table gives "République du Congo". */
export function paysDeStructure(structure: StructureOrganisation): Readonly<PaysDevise> {
  return paysParCode(structure.paysCode);
}

/**
 * Choosing a country: sets the code and the currency text and rebuilds the header
 * block, replacing whatever was typed there.
 */
export function changerPays(structure: StructureOrganisation, code: string): StructureOrganisation {
  const pays = paysParCode(code);
  return {
    ...structure,
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: mentionsPourPays(pays),
  };
}

export const CASE_DE_L_IMAGE: Readonly<Record<CleImageStructure, CleCaseStructure>> = {
  logoDataUrl: "afficherLogo",
  signatureDataUrl: "apposerSignature",
  cachetDataUrl: "apposerCachet",
};

/** The fields an image import changes: the image itself and its check box, ticked. */
export function changementsImage(
  cleImage: CleImageStructure,
  dataUrl: string,
): Partial<StructureOrganisation> {
  return { [cleImage]: dataUrl, [CASE_DE_L_IMAGE[cleImage]]: true };
}
