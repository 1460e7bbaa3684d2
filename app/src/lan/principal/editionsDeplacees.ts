// A change pulled from the LAN is always applied (the device was told it was
// accepted). When it lands on an owner edit the server never received, the owner's
// version is kept for the conflict dialog instead of vanishing.
import {
  ecrireListeConflits,
  fusionnerConflits,
  lireListeConflits,
} from "../../documents/synchronisation/conflitsEnAttente";
import type { ConflitSynchronisation } from "../../documents/synchronisation/types";
import type { ValeursFiche } from "../../records/catalogue";
import type { BaseLocale } from "../../records/store/base";
import { versionLue } from "../../records/store/enveloppe";

export const ORIGINE_MODIFICATION_DEPLACEE =
  "Modification locale remplacée par un appareil Wi-Fi avant son envoi au serveur";
export const ORIGINE_SUPPRESSION_DEPLACEE =
  "Fiche supprimée sur un appareil Wi-Fi avant l'envoi de votre modification au serveur";

/**
 * True when `locale` holds an owner edit that the pulled change displaces: the
 * local version is newer than the one the server last received. Without that
 * figure (no push since the page loaded), an upsert compares with the version the
 * server gave the change; a delete then displaces nothing.
 */
export function editionDeplacee(
  locale: Record<string, unknown> | undefined,
  recue: Record<string, unknown> | undefined,
  versionPoussee: number | undefined,
): boolean {
  if (!locale || locale.est_formation === true) return false;
  if (recue && recue.op_uuid !== undefined && locale.op_uuid === recue.op_uuid) return false;
  const versionLocale = versionLue(locale);
  if (versionPoussee !== undefined) return versionLocale > versionPoussee;
  return recue !== undefined && versionLocale >= versionLue(recue);
}

/**
 * The conflict kept for the dialog, inside the caller's transaction on `meta`. The
 * store holds the pulled side ("distant"); a pulled delete has no record, so its
 * side reads as a record with only its id and version: nothing of the owner's
 * fields is left on that side.
 */
export async function retenirEditionDeplacee(
  base: BaseLocale,
  table: string,
  locale: ValeursFiche,
  recue: ValeursFiche | null,
): Promise<ConflitSynchronisation[]> {
  const id = String(locale.id);
  const conflit: ConflitSynchronisation = {
    table,
    id,
    local: locale,
    distant: recue ?? { id, version_enregistrement: versionLue(locale) },
    source: "local",
    origine: recue ? ORIGINE_MODIFICATION_DEPLACEE : ORIGINE_SUPPRESSION_DEPLACEE,
    cote_stocke: "distant",
  };
  const liste = fusionnerConflits(await lireListeConflits(base), [conflit]);
  await ecrireListeConflits(base, liste);
  return liste;
}
