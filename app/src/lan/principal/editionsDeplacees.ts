// A change pulled from the LAN is always applied (the device was told it was
// accepted). When it lands on an owner edit the server never received, the owner's
// version is kept for the conflict dialog instead of vanishing.
import type { BaseLocale } from "../../records/store/base";
import { versionLue } from "../../records/store/enveloppe";

/** A pending conflict as the conflict dialog shows it. */
export interface ConflitEnAttente {
  table: string;
  id: string;
  /** The owner's version that the pulled change replaced. */
  local: Record<string, unknown>;
  /** The pulled version; null when the device deleted the record. */
  distant: Record<string, unknown> | null;
  source: "wifi";
  origine: string;
}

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

// Kept in `meta` until the conflict dialog's own pending list takes these entries.
export const CLE_CONFLITS_EN_ATTENTE = "conflits_en_attente";

/** Adds a conflict inside the caller's transaction on `meta`; one entry per (table, id). */
export async function retenirConflit(base: BaseLocale, conflit: ConflitEnAttente): Promise<void> {
  const ligne = await base.meta.get(CLE_CONFLITS_EN_ATTENTE);
  const liste = Array.isArray(ligne?.valeur) ? (ligne.valeur as ConflitEnAttente[]) : [];
  const autres = liste.filter((c) => c.table !== conflit.table || c.id !== conflit.id);
  await base.meta.put({ cle: CLE_CONFLITS_EN_ATTENTE, valeur: [...autres, conflit] });
}
