// Pure rules of the French calendar pop-over: month names, Monday-first weeks,
// the day grid of a month and the years it lists.
import { joursDansMois, validerDateStricte } from "../../commun/dates";

export const MOIS_FRANCAIS: readonly string[] = [
  "Janvier",
  "Février",
  "Mars",
  "Avril",
  "Mai",
  "Juin",
  "Juillet",
  "Août",
  "Septembre",
  "Octobre",
  "Novembre",
  "Décembre",
];

export const JOURS_SEMAINE: readonly string[] = ["Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"];

export const ANNEE_MIN_CALENDRIER = 1920;
export const ANNEE_MAX_CALENDRIER = 2050;
export const PAS_DECENNIE = 10;

export const ANNEES_CALENDRIER: readonly number[] = Array.from(
  { length: ANNEE_MAX_CALENDRIER - ANNEE_MIN_CALENDRIER + 1 },
  (_, i) => ANNEE_MIN_CALENDRIER + i,
);

/** Month (1–12) and year shown by the calendar. */
export interface MoisAffiche {
  mois: number;
  annee: number;
}

export function bornerAnneeCalendrier(annee: number): number {
  return Math.min(ANNEE_MAX_CALENDRIER, Math.max(ANNEE_MIN_CALENDRIER, annee));
}

/** Day, month and year of a valid "JJ/MM/AAAA" text; undefined otherwise. */
export function lireDateValide(
  texte: string,
): { jour: number; mois: number; annee: number } | undefined {
  const controle = validerDateStricte(texte);
  if (!controle.valide || !controle.iso) return undefined;
  const [annee, mois, jour] = controle.iso.split("-").map(Number);
  return { jour, mois, annee };
}

/**
 * Month shown when the calendar opens: the field's date when valid, else today's.
 * The year stays within the listed years (a typed 1905 opens on 1920).
 */
export function moisInitial(valeur: string, aujourdHui: string): MoisAffiche {
  const date = lireDateValide(valeur) ?? lireDateValide(aujourdHui);
  if (!date) return { mois: 1, annee: ANNEE_MIN_CALENDRIER };
  return { mois: date.mois, annee: bornerAnneeCalendrier(date.annee) };
}

/** Cells of a month: null before day 1 so that each day sits under its weekday. */
export function grilleDuMois(mois: number, annee: number): (number | null)[] {
  const premier = new Date(annee, mois - 1, 1);
  premier.setFullYear(annee);
  const decalage = (premier.getDay() + 6) % 7;
  const jours = Array.from({ length: joursDansMois(mois, annee) }, (_, i) => i + 1);
  return [...Array<null>(decalage).fill(null), ...jours];
}

export function texteDate(jour: number, mois: number, annee: number): string {
  return `${String(jour).padStart(2, "0")}/${String(mois).padStart(2, "0")}/${String(annee).padStart(4, "0")}`;
}
