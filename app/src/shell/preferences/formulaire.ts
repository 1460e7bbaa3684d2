// Height of form fields and gap between a label and its field, kept per layout
// (normal or phone) and per account in local storage.
import { cleDuCompte, ecrireCle, lireCle } from "./stockageLocal";

export interface PreferencesFormulaire {
  hauteurChampPx: number;
  espacementLibellePx: number;
  personnaliseParUtilisateur: boolean;
  versionSchema: number;
}

export const CLE_FORMULAIRE = "zobrix-form-affichage";
export const CLE_FORMULAIRE_TELEPHONE = "zobrix-form-affichage-android";
export const VERSION_SCHEMA_FORMULAIRE = 2;

export const BORNES_HAUTEUR = { min: 40, max: 56 } as const;
export const BORNES_ESPACEMENT = { min: 2, max: 16 } as const;

const DEFAUT_NORMAL = { hauteurChampPx: 44, espacementLibellePx: 8 } as const;
const DEFAUT_TELEPHONE = { hauteurChampPx: 40, espacementLibellePx: 2 } as const;

export function cleFormulaire(modeTelephone: boolean): string {
  return modeTelephone ? CLE_FORMULAIRE_TELEPHONE : CLE_FORMULAIRE;
}

export function preferencesParDefaut(modeTelephone: boolean): PreferencesFormulaire {
  return {
    ...(modeTelephone ? DEFAUT_TELEPHONE : DEFAUT_NORMAL),
    personnaliseParUtilisateur: false,
    versionSchema: VERSION_SCHEMA_FORMULAIRE,
  };
}

function borner(valeur: number, bornes: { min: number; max: number }): number {
  return Math.min(bornes.max, Math.max(bornes.min, Math.round(valeur)));
}

/** A stored size: missing, zero or not a number takes the default; then clamped. */
function tailleLue(valeur: unknown, defaut: number, bornes: { min: number; max: number }): number {
  const utilisable = typeof valeur === "number" && Number.isFinite(valeur) && valeur !== 0;
  return borner(utilisable ? valeur : defaut, bornes);
}

/** A size to apply: clamped into its range; only a non-number takes the default. */
function tailleBornee(
  valeur: unknown,
  defaut: number,
  bornes: { min: number; max: number },
): number {
  return borner(typeof valeur === "number" && Number.isFinite(valeur) ? valeur : defaut, bornes);
}

/** The stored text for this layout: the account's key first, else the device key. */
function texteStocke(modeTelephone: boolean, compteId?: string | null): string | null {
  const cle = cleFormulaire(modeTelephone);
  const duCompte = compteId ? lireCle(cleDuCompte(cle, compteId)) : null;
  return duCompte ?? lireCle(cle);
}

function ecrirePartout(
  preferences: PreferencesFormulaire,
  modeTelephone: boolean,
  compteId?: string | null,
): void {
  const cle = cleFormulaire(modeTelephone);
  const texte = JSON.stringify(preferences);
  ecrireCle(cle, texte);
  if (compteId) ecrireCle(cleDuCompte(cle, compteId), texte);
}

/**
 * Reads the preferences of the current layout for an account (or the device).
 * On a phone, untouched normal-layout values (44/8) left by an older version are
 * replaced by the phone defaults and written back.
 */
export function lirePreferencesFormulaire(
  compteId: string | null | undefined,
  modeTelephone: boolean,
): PreferencesFormulaire {
  const defaut = preferencesParDefaut(modeTelephone);
  const texte = texteStocke(modeTelephone, compteId);
  if (texte === null) return defaut;
  let stocke: unknown;
  try {
    stocke = JSON.parse(texte);
  } catch {
    return defaut;
  }
  if (!stocke || typeof stocke !== "object" || Array.isArray(stocke)) return defaut;
  const champs = stocke as Record<string, unknown>;
  const lues: PreferencesFormulaire = {
    hauteurChampPx: tailleLue(champs.hauteurChampPx, defaut.hauteurChampPx, BORNES_HAUTEUR),
    espacementLibellePx: tailleLue(
      champs.espacementLibellePx,
      defaut.espacementLibellePx,
      BORNES_ESPACEMENT,
    ),
    personnaliseParUtilisateur: champs.personnaliseParUtilisateur === true,
    versionSchema: VERSION_SCHEMA_FORMULAIRE,
  };
  if (
    modeTelephone &&
    !lues.personnaliseParUtilisateur &&
    lues.hauteurChampPx === DEFAUT_NORMAL.hauteurChampPx &&
    lues.espacementLibellePx === DEFAUT_NORMAL.espacementLibellePx
  ) {
    ecrirePartout(defaut, modeTelephone, compteId);
    return defaut;
  }
  return lues;
}

/** Sets the field height and label gap on the whole interface (CSS variables on <html>). */
export function poserPreferencesSurInterface(preferences: {
  hauteurChampPx: number;
  espacementLibellePx: number;
}): void {
  if (typeof document === "undefined") return;
  const style = document.documentElement.style;
  style.setProperty("--hauteur-champ", `${preferences.hauteurChampPx}px`);
  style.setProperty("--espacement-libelle", `${preferences.espacementLibellePx}px`);
}

/**
 * Clamps, applies to every form field and stores for the device and the account.
 * The "personalised" mark is kept as it was stored (false when nothing was).
 * Returns what was applied.
 */
export function appliquerPreferencesFormulaire(
  preferences: { hauteurChampPx: number; espacementLibellePx: number },
  compteId: string | null | undefined,
  modeTelephone: boolean,
): PreferencesFormulaire {
  const defaut = preferencesParDefaut(modeTelephone);
  let personnalise = false;
  try {
    const avant = JSON.parse(texteStocke(modeTelephone, compteId) ?? "null") as unknown;
    personnalise =
      !!avant &&
      typeof avant === "object" &&
      (avant as Record<string, unknown>).personnaliseParUtilisateur === true;
  } catch {
    personnalise = false;
  }
  const appliquees: PreferencesFormulaire = {
    hauteurChampPx: tailleBornee(preferences.hauteurChampPx, defaut.hauteurChampPx, BORNES_HAUTEUR),
    espacementLibellePx: tailleBornee(
      preferences.espacementLibellePx,
      defaut.espacementLibellePx,
      BORNES_ESPACEMENT,
    ),
    personnaliseParUtilisateur: personnalise,
    versionSchema: VERSION_SCHEMA_FORMULAIRE,
  };
  poserPreferencesSurInterface(appliquees);
  ecrirePartout(appliquees, modeTelephone, compteId);
  return appliquees;
}
