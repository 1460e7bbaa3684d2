// Whole-unit amounts: display and the numeric inputs of `entier` and `montant` fields.

const ESPACE_INSECABLE = "\u00a0";
const ESPACE_FINE_INSECABLE = "\u202f";
const ESPACES_SAISIE = /[ \u00a0\u202f]/g;

/** Digits of a non-negative whole number grouped by three from the right. */
function grouperChiffres(entierPositif: number, separateur: string): string {
  // BigInt keeps every digit of very large values, where String() would switch to exponents.
  const chiffres = BigInt(entierPositif).toString();
  return chiffres.replace(/\B(?=(\d{3})+(?!\d))/g, separateur);
}

/** The number an amount shows: a number, a numeric text, else 0. */
export function nombreOuZero(valeur: unknown): number {
  if (typeof valeur === "number") return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur === "string") {
    const nombre = Number(valeur.trim());
    return Number.isFinite(nombre) ? nombre : 0;
  }
  return 0;
}

/**
 * Amount text: optional "-", digits grouped with U+00A0, one space, the currency.
 * A value that is not a number counts 0; halves round upwards.
 */
export function formaterMontant(valeur: unknown, devise = "FCFA"): string {
  const arrondi = Math.round(nombreOuZero(valeur));
  const signe = arrondi < 0 ? "-" : "";
  return `${signe}${grouperChiffres(Math.abs(arrondi), ESPACE_INSECABLE)} ${devise}`;
}

/**
 * Text shown in a numeric input: raw digits while the user edits it, otherwise the
 * whole part grouped with U+202F. Both numeric types display alike.
 */
export function formaterNombreSaisie(valeur: unknown, _type: string, enSaisie: boolean): string {
  if (valeur === undefined || valeur === null) return "";
  const texte = String(valeur);
  if (texte.trim() === "") return "";
  if (enSaisie) return texte.replace(ESPACES_SAISIE, "");
  const nombre = Number(texte.replace(ESPACES_SAISIE, "").replace(",", "."));
  if (!Number.isFinite(nombre)) return texte;
  const signe = nombre < 0 ? "-" : "";
  return `${signe}${grouperChiffres(Math.trunc(Math.abs(nombre)), ESPACE_FINE_INSECABLE)}`;
}

/**
 * Value of a keystroke in an `entier` or `montant` input: a number, or "" when nothing
 * usable is typed. Decimal separators are dropped ("12,5" reads 125): amounts are whole.
 */
export function lireNombreSaisi(texte: string): number | "" {
  const garde = texte
    .replace(ESPACES_SAISIE, "")
    .replace(",", ".")
    .replace(/[^0-9-]/g, "");
  if (garde === "" || garde === "-") return "";
  const nombre = Number(garde);
  return Number.isFinite(nombre) ? nombre : "";
}
