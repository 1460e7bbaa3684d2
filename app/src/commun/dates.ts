// Date rules of the entry standard: dates are typed, stored and shown as
// "JJ/MM/AAAA" text, never in the platform's locale format.

/** Outcome of a date check; `iso` (AAAA-MM-JJ) only for a valid complete date. */
export interface ControleDate {
  valide: boolean;
  iso?: string;
  erreur?: string;
}

export const MESSAGE_FORMAT_DATE = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
export const MESSAGE_MOIS = "Le mois doit être compris entre 01 et 12.";
export const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
export const MESSAGE_JOUR = "Le jour doit être compris entre 01 et 31.";
export const MESSAGE_DATE_OBLIGATOIRE = "La date est obligatoire (format JJ/MM/AAAA).";

export function messageDateInexistante(texte: string): string {
  return `La date ${texte} n'existe pas dans le calendrier.`;
}

const FORME_JJ_MM_AAAA = /^(\d{2})\/(\d{2})\/(\d{4})$/;
const DEBUT_ISO = /^(\d{4})-(\d{2})-(\d{2})/;

export const ANNEE_MIN_SAISIE = 1900;
export const ANNEE_MAX_SAISIE = 2100;

/** Days in a month (1–12) of a year, leap years by the Gregorian rule. */
export function joursDansMois(mois: number, annee: number): number {
  if (mois === 2) {
    const bissextile = (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
    return bissextile ? 29 : 28;
  }
  return [4, 6, 9, 11].includes(mois) ? 30 : 31;
}

/** Complete check of a date text, first failure only. */
export function validerDateStricte(texte: string): ControleDate {
  const saisi = texte.trim();
  const parties = FORME_JJ_MM_AAAA.exec(saisi);
  if (!parties) return { valide: false, erreur: MESSAGE_FORMAT_DATE };
  const [, jj, mm, aaaa] = parties;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  if (annee < ANNEE_MIN_SAISIE || annee > ANNEE_MAX_SAISIE) {
    return { valide: false, erreur: MESSAGE_ANNEE };
  }
  if (jour < 1 || jour > joursDansMois(mois, annee)) {
    return { valide: false, erreur: messageDateInexistante(saisi) };
  }
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

/** Check while typing: an incomplete date is not an error yet. */
export function validerDateProgressive(texte: string, obligatoire: boolean): ControleDate {
  const saisi = texte.trim();
  if (saisi === "") {
    return obligatoire ? { valide: false, erreur: MESSAGE_DATE_OBLIGATOIRE } : { valide: true };
  }
  const chiffres = saisi.replace(/\D/g, "");
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return { valide: false, erreur: MESSAGE_JOUR };
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  }
  if (saisi.length === 10) {
    const strict = validerDateStricte(saisi);
    return strict.valide ? { valide: true } : { valide: false, erreur: strict.erreur };
  }
  return { valide: true };
}

/** "JJ/MM/AAAA" from a text that begins with AAAA-MM-JJ; any other text unchanged. */
export function isoVersJjMmAaaa(texte: string): string {
  const parties = DEBUT_ISO.exec(texte.trim());
  if (!parties) return texte;
  const [, aaaa, mm, jj] = parties;
  return `${jj}/${mm}/${aaaa}`;
}

/** Puts typed text into the date pattern; slashes are placed by position. */
export function masquerDateSaisie(texte: string): string {
  if (DEBUT_ISO.test(texte.trim())) return isoVersJjMmAaaa(texte);
  const chiffres = texte.replace(/\D/g, "").slice(0, 8);
  if (chiffres.length <= 2) return chiffres;
  if (chiffres.length <= 4) return `${chiffres.slice(0, 2)}/${chiffres.slice(2)}`;
  return `${chiffres.slice(0, 2)}/${chiffres.slice(2, 4)}/${chiffres.slice(4)}`;
}

/** Character range [start, end) of the day, month or year under a caret position. */
export function segmentDateAuCurseur(position: number): readonly [number, number] {
  if (position <= 2) return [0, 2];
  if (position <= 5) return [3, 5];
  return [6, 10];
}

/** Sort key AAAA-MM-JJ of a "JJ/MM/AAAA" text; undefined for any other text. */
export function cleTriDate(texte: string): string | undefined {
  const parties = FORME_JJ_MM_AAAA.exec(texte.trim());
  if (!parties) return undefined;
  const [, jj, mm, aaaa] = parties;
  return `${aaaa}-${mm}-${jj}`;
}
