// First-run form: its values, the draft kept in local storage (never the PIN),
// the checks of the submission and the organisation record it builds.
import { mentionsPourPays, paysParCode } from "../parametres/pays";
import { structureParDefaut, type StructureOrganisation } from "../parametres/structure";

export const CLE_BROUILLON_INITIALISATION = "zobrix-assistant-draft-v1";

export interface ValeursInitialisation {
  etape: number;
  identifiant: string;
  pin: string;
  paysCode: string;
  nomOrganisme: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export function valeursInitialesInitialisation(): ValeursInitialisation {
  return {
    etape: 1,
    identifiant: "proprietaire",
    pin: "",
    paysCode: "CG",
    nomOrganisme: "",
    villeSignature: "Brazzaville",
    signataireNom: "",
    signataireFonction: "Le Directeur",
  };
}

const CLES_TEXTE_BROUILLON = [
  "identifiant",
  "nomOrganisme",
  "paysCode",
  "villeSignature",
  "signataireNom",
  "signataireFonction",
] as const;

/** The draft as stored: the step and the six non-secret values. */
export function brouillonDe(valeurs: ValeursInitialisation): Record<string, unknown> {
  const brouillon: Record<string, unknown> = { etape: valeurs.etape };
  for (const cle of CLES_TEXTE_BROUILLON) brouillon[cle] = valeurs[cle];
  return brouillon;
}

/** Values restored from a stored draft: each taken only when it has the expected kind. */
export function restaurerBrouillon(texte: string | null): ValeursInitialisation {
  const valeurs = valeursInitialesInitialisation();
  if (!texte) return valeurs;
  let lu: unknown;
  try {
    lu = JSON.parse(texte);
  } catch {
    return valeurs;
  }
  if (!lu || typeof lu !== "object") return valeurs;
  const source = lu as Record<string, unknown>;
  if (source.etape === 1 || source.etape === 2) valeurs.etape = source.etape;
  for (const cle of CLES_TEXTE_BROUILLON)
    if (typeof source[cle] === "string") valeurs[cle] = source[cle];
  return valeurs;
}

export function lireBrouillonInitialisation(): ValeursInitialisation {
  try {
    return restaurerBrouillon(localStorage.getItem(CLE_BROUILLON_INITIALISATION));
  } catch {
    return valeursInitialesInitialisation();
  }
}

export function ecrireBrouillonInitialisation(valeurs: ValeursInitialisation): void {
  try {
    localStorage.setItem(CLE_BROUILLON_INITIALISATION, JSON.stringify(brouillonDe(valeurs)));
  } catch {
    // The draft is a comfort; losing it never blocks the initialisation.
  }
}

export function effacerBrouillonInitialisation(): void {
  try {
    localStorage.removeItem(CLE_BROUILLON_INITIALISATION);
  } catch {
    // Same as above.
  }
}

export type ResultatFormulaireInitialisation =
  | { ok: true; identifiant: string; pin: string; structure: StructureOrganisation }
  | { ok: false; message: string };

export function validerInitialisation(
  valeurs: ValeursInitialisation,
): ResultatFormulaireInitialisation {
  const identifiant = valeurs.identifiant.trim();
  if (!identifiant) return { ok: false, message: "L'identifiant Propriétaire est obligatoire." };
  if (!/^\d{6}$/.test(valeurs.pin))
    return { ok: false, message: "Le code PIN doit comporter exactement 6 chiffres." };
  const pays = paysParCode(valeurs.paysCode);
  const structure: StructureOrganisation = {
    ...structureParDefaut(),
    nomOrganisme: valeurs.nomOrganisme.trim() || "Mon Entreprise",
    niveaux: [],
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: mentionsPourPays(pays),
    villeSignature: valeurs.villeSignature.trim() || "Brazzaville",
    signataireTitre: "",
    signataireNom: valeurs.signataireNom.trim(),
    signataireFonction: valeurs.signataireFonction.trim() || "Le Responsable",
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
  return { ok: true, identifiant, pin: valeurs.pin, structure };
}
