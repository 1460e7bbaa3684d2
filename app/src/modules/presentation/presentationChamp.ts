// Presentation of a field derived from its definition: short form label with
// currency suffix, hint, placeholder, tooltip and phone half-width eligibility.
import type { DefinitionChamp } from "../../records/catalogue";
import { appliquerAbreviations } from "./abreviations";
import { largeurEstimeeEm } from "./largeurTexte";

export interface PresentationChamp {
  label: string;
  labelComplet: string;
  placeholder: string;
  hint: string;
  tooltip: string;
  largeurEmEstimee: number;
  compatibleDemiColonne: boolean;
}

const LONGUEUR_MAX_LIBELLE = 22;
const MOTS_LIAISON = new Set([
  "de",
  "du",
  "des",
  "la",
  "le",
  "les",
  "d'",
  "l'",
  "et",
  "ou",
  "en",
  "à",
  "pour",
]);
const MENTION_DEVISE = /(?<![A-Za-z0-9_])(?:FCFA|XAF|XOF|CDF|F\s*CFA)(?![A-Za-z0-9_])/i;
const CODE_DEVISE_ENTRE_PARENTHESES = /\s*\(\s*(?:FCFA|XAF|XOF|CDF|USD|EUR|F\s*CFA)\s*\)/gi;
const GROUPE_CONTENANT_DEVISE = /\s*\([^)]*(?:FCFA|XAF|XOF|CDF)[^)]*\)/gi;
const MOTS_CLE_MONTANT = [
  "montant",
  "solde",
  "total",
  "part_",
  "reste",
  "arriere",
  "avance",
  "cout",
  "prix",
];
const MOTS_CLE_NON_MONTANT = ["moyenne", "pct", "pourcent"];
const MOTS_CLE_TELEPHONE = ["telephone", "tel", "whatsapp"];
const NOTES_SANS_AIDE = new Set(["fcfa", "xaf", "xof", "cdf", "auto"]);
const LARGEUR_MAX_DEMI_COLONNE_EM = 8.6;
const LONGUEUR_MAX_OPTION_DEMI_COLONNE = 20;

/** Example shown in empty telephone inputs (Republic of the Congo, international form). */
export const EXEMPLE_TELEPHONE = "Ex. +242 06 612 34 56";

function majusculeInitiale(texte: string): string {
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

function echapper(texte: string): string {
  return texte.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** Keeps whole words up to 22 characters; a lone short word still takes the next one. */
function raccourcirParMots(texte: string): string {
  let resultat = "";
  for (const mot of texte.split(/\s+/).filter(Boolean)) {
    const candidat = resultat === "" ? mot : `${resultat} ${mot}`;
    if (candidat.length > LONGUEUR_MAX_LIBELLE && resultat.length >= 6) break;
    resultat = candidat;
  }
  if (resultat.length < 5) return texte;
  const mots = resultat.split(" ");
  const dernier = mots[mots.length - 1].toLowerCase().replace("’", "'");
  if (mots.length > 1 && MOTS_LIAISON.has(dernier)) mots.pop();
  return mots.join(" ");
}

/** Short form label of a full label, before any currency suffix. */
export function libelleCourt(libelleBase: string): string {
  let texte = appliquerAbreviations(libelleBase).trim();
  const ponctuation = texte.search(/[,;:]/);
  if (ponctuation >= 0 && texte.length > 24) texte = texte.slice(0, ponctuation).trimEnd();
  texte = majusculeInitiale(texte);
  if (texte.length > LONGUEUR_MAX_LIBELLE) texte = raccourcirParMots(texte);
  return texte === "" ? libelleBase : texte;
}

function contientUnDe(texte: string, mots: readonly string[]): boolean {
  const minuscule = texte.toLowerCase();
  return mots.some((mot) => minuscule.includes(mot));
}

function estChampMontantPourLibelle(champ: DefinitionChamp, mentionDevise: boolean): boolean {
  if (champ.type === "montant") return true;
  if (champ.type !== "calcule") return false;
  const motMontant = mentionDevise || contientUnDe(champ.cle, MOTS_CLE_MONTANT);
  return motMontant && !contientUnDe(champ.cle, MOTS_CLE_NON_MONTANT);
}

function labelAvecDevise(court: string, estMontant: boolean, devise: string): string {
  let label = court;
  if (devise.trim() !== "") {
    label = label.replace(new RegExp(`\\s*\\(\\s*${echapper(devise.trim())}\\s*\\)`, "gi"), "");
  }
  label = label
    .replace(CODE_DEVISE_ENTRE_PARENTHESES, "")
    .replace(GROUPE_CONTENANT_DEVISE, "")
    .replace(/\s{2,}/g, " ")
    .trim();
  return estMontant && devise !== "" ? `${label} (${devise})` : label;
}

function estCompatibleDemiColonne(champ: DefinitionChamp, largeurEm: number): boolean {
  if (champ.type === "textarea" || largeurEm > LARGEUR_MAX_DEMI_COLONNE_EM) return false;
  switch (champ.type) {
    case "date":
    case "montant":
    case "entier":
    case "calcule":
    case "statut":
      return true;
    case "select":
      return (champ.options ?? []).every((o) => o.length <= LONGUEUR_MAX_OPTION_DEMI_COLONNE);
    case "texte":
      return champ.court === true;
    default:
      return false;
  }
}

function placeholderChamp(champ: DefinitionChamp, court: string): string {
  if (champ.type === "montant") return "Ex. 25 000";
  if (champ.type === "entier") return "Ex. 1";
  if (contientUnDe(champ.cle, MOTS_CLE_TELEPHONE)) return EXEMPLE_TELEPHONE;
  if (champ.type === "textarea") return "Précisions ou notes (facultatif)";
  return `Saisir ${court.toLowerCase()}`;
}

function hintChamp(champ: DefinitionChamp, note: string | undefined, court: string): string {
  if (note && !NOTES_SANS_AIDE.has(note.toLowerCase())) return majusculeInitiale(note);
  switch (champ.type) {
    case "montant":
      return "Chiffres uniquement (espaces auto)";
    case "calcule":
      return "Calcul automatique en temps réel";
    case "select":
    case "statut":
      return "Choisir une option";
    case "textarea":
      return "Notes facultatives";
    default:
      return `Renseigner : ${court.toLowerCase()}`;
  }
}

export function presentationChamp(champ: DefinitionChamp, devise = "FCFA"): PresentationChamp {
  const labelComplet = (champ.libelle || champ.cle).trim();
  const note = /\(([^)]*)\)/.exec(labelComplet)?.[1].trim() || undefined;
  const mentionDevise = MENTION_DEVISE.test(labelComplet);
  const base = labelComplet.replace(CODE_DEVISE_ENTRE_PARENTHESES, "").trim();
  const court = libelleCourt(base);
  const label = labelAvecDevise(court, estChampMontantPourLibelle(champ, mentionDevise), devise);
  const largeurEmEstimee = largeurEstimeeEm(champ.obligatoire ? `${label} *` : label);
  const hint = hintChamp(champ, note, court);
  return {
    label,
    labelComplet,
    placeholder: placeholderChamp(champ, court),
    hint,
    tooltip: `${labelComplet} — ${hint}`,
    largeurEmEstimee,
    compatibleDemiColonne: estCompatibleDemiColonne(champ, largeurEmEstimee),
  };
}
