// Pure envelope rules of the versioned save.
import type { ValeursFiche } from "../catalogue";
import type { FicheModule } from "./types";

/** A caller-supplied key (`id`, `op_uuid`) when it is a non-empty value, as text. */
export function identifiantFourni(valeur: unknown): string | undefined {
  if (typeof valeur === "string") return valeur.trim() === "" ? undefined : valeur;
  if (typeof valeur === "number" && Number.isFinite(valeur)) return String(valeur);
  return undefined;
}

/** Stored version read defensively: anything but a whole number ≥ 1 counts as 0. */
export function versionLue(fiche: ValeursFiche | undefined): number {
  const version = fiche?.version_enregistrement;
  return typeof version === "number" && Number.isInteger(version) && version >= 1 ? version : 0;
}

export interface ContexteEcriture {
  id: string;
  op: string;
  maintenant: string;
  formation: boolean;
}

/**
 * The record a save stores: stored fields overlaid by `valeurs`, then the
 * envelope. Version, creation time and flags sent by the caller are replaced.
 * `est_exemple` is always false: an edited example becomes an ordinary record
 * (no caller of the save writes examples; they are written by their generator).
 */
export function construireFiche(
  ancien: ValeursFiche | undefined,
  valeurs: ValeursFiche,
  contexte: ContexteEcriture,
): FicheModule {
  const creeLe =
    typeof ancien?.cree_le === "string" && ancien.cree_le !== ""
      ? ancien.cree_le
      : contexte.maintenant;
  return {
    ...(ancien ?? {}),
    ...valeurs,
    id: contexte.id,
    op_uuid: contexte.op,
    version_enregistrement: versionLue(ancien) + 1,
    cree_le: creeLe,
    modifie_le: contexte.maintenant,
    est_exemple: false,
    est_formation: contexte.formation,
  };
}
