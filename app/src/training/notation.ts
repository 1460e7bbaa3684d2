// Scoring of an evaluation and the progress it leaves: best note kept, first
// reference and first dates of success kept, so a certificate never changes.
import {
  NOMBRE_QUESTIONS,
  POINTS_PAR_BONNE_REPONSE,
  SEUIL_REUSSITE,
  type QuestionEvaluation,
} from "./banqueQuestions";

/** Progress of one learner on one module, as the screen uses it. */
export interface ProgressionModule {
  note?: number;
  dateReussite?: string;
  dateDelivrance?: string;
  reference?: string;
}

export type Correction =
  { ok: true; bonnes: number; note: number } | { ok: false; message: string };

export const MESSAGE_REPONSES_INCOMPLETES =
  "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

/** Counts the right answers; refuses a quiz that is not fully answered. */
export function corrigerEvaluation(
  questions: readonly QuestionEvaluation[],
  reponses: Readonly<Record<string, number>>,
): Correction {
  const repondues = questions.filter((q) => Number.isInteger(reponses[q.id]));
  if (repondues.length < NOMBRE_QUESTIONS) {
    return { ok: false, message: MESSAGE_REPONSES_INCOMPLETES };
  }
  const bonnes = questions.filter((q) => reponses[q.id] === q.bonneIndex).length;
  return { ok: true, bonnes, note: bonnes * POINTS_PAR_BONNE_REPONSE };
}

export function estReussi(note: number | undefined): boolean {
  return typeof note === "number" && note >= SEUIL_REUSSITE;
}

/** Last four digits of a millisecond count, zero-padded. */
export function quatreDerniersChiffres(ms: number): string {
  return String(Math.abs(Math.trunc(ms)) % 10000).padStart(4, "0");
}

/**
 * Progress after an attempt: the best note; the reference of the first attempt;
 * the dates of the first success (today when this attempt is the first to pass).
 */
export function progressionApresEvaluation(
  moduleId: string,
  precedente: ProgressionModule | undefined,
  note: number,
  aujourdhui: string,
  maintenantMs: number,
): ProgressionModule {
  const meilleure = Math.max(precedente?.note ?? 0, note);
  const suite: ProgressionModule = {
    note: meilleure,
    reference:
      precedente?.reference ??
      `CERT-PNT-${moduleId.toUpperCase()}-${quatreDerniersChiffres(maintenantMs)}`,
    dateReussite: precedente?.dateReussite,
    dateDelivrance: precedente?.dateDelivrance,
  };
  if (estReussi(meilleure)) {
    suite.dateReussite ??= aujourdhui;
    suite.dateDelivrance ??= aujourdhui;
  }
  return suite;
}

/** The message of this attempt (its own score, not the best one). */
export function messageResultat(nomModule: string, bonnes: number, note: number): string {
  return estReussi(note)
    ? `Évaluation réussie pour « ${nomModule} » : ${note}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
    : `Note obtenue : ${note}/20 (${bonnes}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`;
}

/** "JJ/MM/AAAA" as a comparable number AAAAMMJJ (0 when unreadable). */
function cleDate(date: string | undefined): number {
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(date ?? "");
  return m ? Number(`${m[3]}${m[2]}${m[1]}`) : 0;
}

/** The diploma's date: the day the last of the modules was passed. */
export function dateDiplome(progressions: readonly ProgressionModule[]): string | undefined {
  let derniere: string | undefined;
  for (const p of progressions) {
    if (p.dateReussite && cleDate(p.dateReussite) > cleDate(derniere)) derniere = p.dateReussite;
  }
  return derniere;
}
