// Writes of a secondary device: the record is built locally and sent to the
// principal as a mutation; the principal's answer becomes a save outcome.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import type { ValeursFiche } from "../../records/catalogue/types";

export type MutationExterne =
  | { type: "upsert"; table: string; record: ValeursFiche; base_version?: number }
  | { type: "delete"; table: string; id: string };

export interface ResultatMutationExterne {
  ok?: boolean;
  conflit?: boolean;
  horsLigne?: boolean;
  message?: string;
  record?: ValeursFiche;
}

/** Sends one mutation to the principal; given by the shell on a secondary device only. */
export type EnvoiMutationExterne = (mutation: MutationExterne) => Promise<ResultatMutationExterne>;

export type IssueEnregistrement =
  | { ok: true; fiche: ValeursFiche; message?: string }
  | { ok: false; message: string; conflit: boolean };

/** The whole record a secondary device sends: new op, version one above the base for an edit. */
export function construireUpsertExterne(
  table: string,
  valeurs: ValeursFiche,
  versionBase: number | null,
): MutationExterne {
  const maintenant = maintenantIso();
  const id = typeof valeurs.id === "string" && valeurs.id !== "" ? valeurs.id : nouvelUuid();
  const record: ValeursFiche = {
    ...valeurs,
    id,
    op_uuid: nouvelUuid(),
    version_enregistrement: versionBase === null ? 1 : versionBase + 1,
    cree_le: maintenant,
    modifie_le: maintenant,
    est_formation: false,
  };
  return versionBase === null
    ? { type: "upsert", table, record }
    : { type: "upsert", table, record, base_version: versionBase };
}

export function lireResultatUpsert(
  resultat: ResultatMutationExterne,
  local: ValeursFiche,
): IssueEnregistrement {
  if (resultat.conflit)
    return {
      ok: false,
      conflit: true,
      message:
        resultat.message ||
        "Conflit détecté : choisissez la version dans la fenêtre de résolution.",
    };
  if (resultat.horsLigne)
    return {
      ok: true,
      fiche: local,
      message:
        resultat.message ||
        "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.",
    };
  if (resultat.ok)
    return { ok: true, fiche: resultat.record ?? local, message: resultat.message || undefined };
  return {
    ok: false,
    conflit: false,
    message: resultat.message || "Enregistrement refusé par l'appareil maître.",
  };
}
