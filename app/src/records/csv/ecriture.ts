// Writing a module list as CSV: UTF-8 with a byte-order mark, ";" between
// cells, CR LF between lines, and no cell a spreadsheet would run as a formula.
import type { DefinitionModule, ValeursFiche } from "../catalogue";

export const TYPE_MIME_CSV = "text/csv;charset=utf-8";
export const SEPARATEUR_EXPORT = ";";
export const FIN_LIGNE_EXPORT = "\r\n";
export const MARQUE_ORDRE_OCTETS = "\ufeff";

/** Prefix that makes a spreadsheet take a cell as text; removed again on import. */
export const APOSTROPHE_PROTECTION = "'";

const DEBUT_FORMULE = /^[=@\t\r]/;
// A sign followed only by digits, spaces and number punctuation is a number or a
// phone number ("+242 06 555 01 23", "-2500"): it cannot call anything.
const SIGNE_NOMBRE = /^[+-][\s\u00a0\u202f]*\d[\d\s\u00a0\u202f.,()]*$/;
const A_QUOTER = /[;"\r\n]/;
const ESPACES_EN_TETE = /^[ \u00a0\u202f]+/;

/**
 * Whether a spreadsheet could read the text as a formula. Text that already
 * starts with the protective apostrophe in front of such a text is protected
 * too, so that removing one apostrophe on import gives the value back exactly.
 */
export function doitEtreProtege(texte: string): boolean {
  if (texte.charAt(0) === APOSTROPHE_PROTECTION) return doitEtreProtege(texte.slice(1));
  // A spreadsheet told to trim spaces would still run " =1".
  const debut = texte.replace(ESPACES_EN_TETE, "");
  const premier = debut.charAt(0);
  if (premier === "+" || premier === "-") return !SIGNE_NOMBRE.test(debut);
  return DEBUT_FORMULE.test(debut);
}

/** Value as text: absent → "", numbers in plain decimal form. */
function texteCellule(valeur: unknown): string {
  return valeur === undefined || valeur === null ? "" : String(valeur);
}

/**
 * One cell: the value as text, protected against formulas, then quoted (inner
 * quotes doubled) when it holds ";", a double quote, CR or LF.
 */
export function echapperCsv(valeur: unknown): string {
  const texte = texteCellule(valeur);
  const protege = doitEtreProtege(texte) ? APOSTROPHE_PROTECTION + texte : texte;
  return A_QUOTER.test(protege) ? `"${protege.replace(/"/g, '""')}"` : protege;
}

/** Header line: the full label of every field, in definition order. */
export function enteteCsv(module: DefinitionModule): string {
  return module.champs.map((champ) => echapperCsv(champ.libelle)).join(SEPARATEUR_EXPORT);
}

/** Data line of one record: the stored value of every field, in definition order. */
export function ligneCsv(module: DefinitionModule, fiche: ValeursFiche): string {
  return module.champs.map((champ) => echapperCsv(fiche[champ.cle])).join(SEPARATEUR_EXPORT);
}

/** The whole file text: mark, header, one line per record; no line end after the last. */
export function texteCsv(module: DefinitionModule, fiches: readonly ValeursFiche[]): string {
  const lignes = [enteteCsv(module)];
  for (const fiche of fiches) lignes.push(ligneCsv(module, fiche));
  return MARQUE_ORDRE_OCTETS + lignes.join(FIN_LIGNE_EXPORT);
}

/** "<module id>-<JJ-MM-AAAA>.csv" from a "JJ/MM/AAAA" date. */
export function nomFichierCsv(module: DefinitionModule, dateJjMmAaaa: string): string {
  return `${module.id}-${dateJjMmAaaa.replace(/\//g, "-")}.csv`;
}
