// Abbreviations that turn a long French field label into a short form label.
// Spaces in a pattern stand for any run of white space; "é" also matches "e"
// and "'" also matches "’"; a pattern that starts with a word starts at a word
// boundary (between an ASCII letter, digit or "_" and any other character).

export interface RegleAbreviation {
  cherche: RegExp;
  remplace: string;
}

const DEBUT_MOT = "(?<![A-Za-z0-9_])";
const FIN_MOT = "(?![A-Za-z0-9_])";
const CODES_DEVISE = "FCFA|XAF|XOF|CDF|USD|EUR|F\\s*CFA";

function regle(source: string, remplace: string): RegleAbreviation {
  return { cherche: new RegExp(source, "gi"), remplace };
}

/** Applied in this order, each rule to all its occurrences. */
export const TableAbreviations: readonly RegleAbreviation[] = [
  regle(`\\s*\\([^)]*(?:${CODES_DEVISE})[^)]*\\)`, ""),
  regle("\\s*\\([^)]*\\)", ""),
  regle(`${DEBUT_MOT}Num[ée]ro\\s+d['’]`, "N° "),
  regle(`${DEBUT_MOT}Num[ée]ro\\s+de\\s+la\\s+`, "N° "),
  regle(`${DEBUT_MOT}Num[ée]ro\\s+du\\s+`, "N° "),
  regle(`${DEBUT_MOT}Num[ée]ro\\s+de\\s+`, "N° "),
  regle(`${DEBUT_MOT}Num[ée]ro\\s+`, "N° "),
  regle(`${DEBUT_MOT}Date\\s+d['’]expiration\\s+(?:de\\s+l['’]|de\\s+la\\s+|du\\s+)?`, "Fin "),
  regle(`${DEBUT_MOT}Date\\s+de\\s+mise\\s+en\\s+`, "Date "),
  regle(`${DEBUT_MOT}Date\\s+pr[ée]vue\\s+de\\s+`, "Date "),
  regle(`${DEBUT_MOT}Montant\\s+total\\s+`, "Total "),
  regle(`${DEBUT_MOT}Montant\\s+restant\\s+[àa]\\s+`, "Reste à "),
  regle(`${DEBUT_MOT}Montant\\s+du\\s+`, ""),
  regle(`${DEBUT_MOT}Montant\\s+de\\s+la\\s+`, ""),
  regle(`${DEBUT_MOT}Montant\\s+des\\s+`, ""),
  regle(`${DEBUT_MOT}Quantit[ée]\\s+totale\\s+`, "Qté "),
  regle(`${DEBUT_MOT}Nombre\\s+total\\s+de\\s+`, "Nb "),
  regle(`${DEBUT_MOT}Nombre\\s+de\\s+`, "Nb "),
  regle(`${DEBUT_MOT}R[ée]f[ée]rence\\s+(?:du\\s+|de\\s+la\\s+|d['’])?`, "Réf. "),
  regle(`${DEBUT_MOT}r[ée]capitulative\\s+`, ""),
  regle(`${DEBUT_MOT}d[ée]ductibles\\s+admises`, "déductibles"),
  regle(`${DEBUT_MOT}r[ée]elle\\s+du\\s+`, ""),
  regle(`${DEBUT_MOT}calcul[ée]e?${FIN_MOT}`, ""),
  regle(`${DEBUT_MOT}actuellement\\s+`, ""),
  regle(`${DEBUT_MOT}concern[ée]e?s?${FIN_MOT}`, ""),
  regle(`${DEBUT_MOT}officielle?${FIN_MOT}`, ""),
  regle(`${DEBUT_MOT}constat[ée]e?s?${FIN_MOT}`, ""),
  regle(`${DEBUT_MOT}enregistr[ée]e?s?${FIN_MOT}`, ""),
  regle("\\s{2,}", " "),
];

export function appliquerAbreviations(texte: string): string {
  return TableAbreviations.reduce((t, r) => t.replace(r.cherche, r.remplace), texte);
}
