// Training progress in table `formation`: one record per learner and module,
// plus one per learner for the diploma's reference. The learner is the account
// (its id), so two collaborators with the same full name keep their own
// certificates; the name is stored beside it for the documents.
import type { DefinitionModule } from "../records/catalogue/types";
import { baseCourante, compterFichesParMode, messageEchecBase } from "../records/store";
import { estReussi, quatreDerniersChiffres, type ProgressionModule } from "./notation";

/** Key of the diploma record among a learner's records (not a module id). */
const CLE_DIPLOME = "diplome";

export type ResultatLecture =
  | { ok: true; progressions: Record<string, ProgressionModule>; referenceDiplome?: string }
  | { ok: false; message: string };

export type ResultatEcriture = { ok: true } | { ok: false; message: string };

function idProgression(apprenantId: string, cle: string): string {
  return `${apprenantId}::${cle}`;
}

function texte(valeur: unknown): string | undefined {
  return typeof valeur === "string" && valeur !== "" ? valeur : undefined;
}

/** The learner's progress by module id, and the diploma reference once issued. */
export async function lireProgressions(apprenantId: string): Promise<ResultatLecture> {
  try {
    const lignes = await baseCourante()
      .formation.where("apprenant_id")
      .equals(apprenantId)
      .toArray();
    const progressions: Record<string, ProgressionModule> = {};
    let referenceDiplome: string | undefined;
    for (const ligne of lignes) {
      if (typeof ligne.module_id !== "string") continue;
      if (ligne.module_id === CLE_DIPLOME) {
        referenceDiplome = texte(ligne.reference);
        continue;
      }
      progressions[ligne.module_id] = {
        note: typeof ligne.note === "number" ? ligne.note : undefined,
        dateReussite: texte(ligne.date_reussite),
        dateDelivrance: texte(ligne.date_delivrance),
        reference: texte(ligne.reference),
      };
    }
    return { ok: true, progressions, referenceDiplome };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture de la progression", erreur) };
  }
}

/** Replaces the learner's record for one module. */
export async function enregistrerProgression(
  apprenantId: string,
  nomApprenant: string,
  moduleId: string,
  progression: ProgressionModule,
): Promise<ResultatEcriture> {
  try {
    await baseCourante().formation.put({
      id: idProgression(apprenantId, moduleId),
      apprenant_id: apprenantId,
      nom_apprenant: nomApprenant,
      module_id: moduleId,
      etat: estReussi(progression.note) ? "reussi" : "en_cours",
      note: progression.note ?? 0,
      ...(progression.dateReussite ? { date_reussite: progression.dateReussite } : {}),
      ...(progression.dateDelivrance ? { date_delivrance: progression.dateDelivrance } : {}),
      reference: progression.reference ?? "",
    });
    return { ok: true };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Enregistrement de la progression", erreur) };
  }
}

/**
 * The diploma's reference, made once at its first opening and kept, so every
 * later copy of the diploma carries the same one.
 */
export async function referenceDiplome(
  apprenantId: string,
  nomApprenant: string,
  maintenantMs: number,
): Promise<{ ok: true; reference: string } | { ok: false; message: string }> {
  const id = idProgression(apprenantId, CLE_DIPLOME);
  try {
    const base = baseCourante();
    const reference = await base.transaction("rw", base.formation, async () => {
      const existante = texte((await base.formation.get(id))?.reference);
      if (existante) return existante;
      const nouvelle = `DIPL-PNT-${quatreDerniersChiffres(maintenantMs)}`;
      await base.formation.put({
        id,
        apprenant_id: apprenantId,
        nom_apprenant: nomApprenant,
        module_id: CLE_DIPLOME,
        etat: "reussi",
        reference: nouvelle,
      });
      return nouvelle;
    });
    return { ok: true, reference };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Enregistrement du diplôme", erreur) };
  }
}

/** Number of training records of each module (counted, never listed); 0 where unreadable. */
export async function compterFichesFormation(
  modules: readonly DefinitionModule[],
): Promise<Record<string, number>> {
  const resultat = await compterFichesParMode(true, modules);
  if (resultat.ok) return resultat.comptes;
  return Object.fromEntries(modules.map((m) => [m.id, 0]));
}
