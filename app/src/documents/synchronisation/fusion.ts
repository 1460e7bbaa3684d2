// Pure merge rules of a sync package: received records against local ones, and
// received deletions against local records. No store, no DOM.
import type { ValeursFiche } from "../../records/catalogue";
import type { Tombstone } from "../../records/store";
import { fichesEquivalentes, versionAffichee } from "./comparaison";
import { ORIGINE_CONFLIT_PAQUET, type ConflitSynchronisation } from "./types";

export interface ResultatFusion {
  /** Received records with no local copy. */
  ajoutes: ValeursFiche[];
  /** Received records of a higher version than the local copy. */
  remplaces: ValeursFiche[];
  /** Same version, different content. */
  conflits: ConflitSynchronisation[];
  /** Ids whose local deletion a newer received record undoes: their tombstone goes. */
  suppressionsLevees: string[];
}

/** True when both texts are times and `a` comes strictly after `b`. */
export function modifieApres(a: unknown, b: unknown): boolean {
  const ta = typeof a === "string" ? Date.parse(a) : NaN;
  const tb = typeof b === "string" ? Date.parse(b) : NaN;
  return Number.isFinite(ta) && Number.isFinite(tb) && ta > tb;
}

/** One record per id, the highest version (the later one on a tie), in order of first appearance. */
export function dedoublonner(recus: readonly ValeursFiche[]): ValeursFiche[] {
  const parId = new Map<string, ValeursFiche>();
  for (const fiche of recus) {
    const id = String(fiche.id);
    const deja = parId.get(id);
    if (!deja || versionAffichee(fiche) >= versionAffichee(deja)) parId.set(id, fiche);
  }
  return [...parId.values()];
}

/**
 * Merges the received records of one table into the local ones. A received
 * record deleted here is skipped unless it was modified after the deletion;
 * records that differ only by envelope members raise no conflict.
 */
export function fusionnerPaquet(
  locaux: readonly ValeursFiche[],
  recus: readonly ValeursFiche[],
  table: string,
  tombstones: readonly Tombstone[] = [],
): ResultatFusion {
  const parId = new Map(locaux.map((f) => [String(f.id), f]));
  const supprimees = new Map(tombstones.filter((t) => t.table === table).map((t) => [t.id, t]));
  const resultat: ResultatFusion = {
    ajoutes: [],
    remplaces: [],
    conflits: [],
    suppressionsLevees: [],
  };
  for (const recu of dedoublonner(recus)) {
    const id = String(recu.id);
    const local = parId.get(id);
    if (!local) {
      const suppression = supprimees.get(id);
      if (suppression && !modifieApres(recu.modifie_le, suppression.deleted_at)) continue;
      if (suppression) resultat.suppressionsLevees.push(id);
      resultat.ajoutes.push(recu);
      continue;
    }
    const vRecue = versionAffichee(recu);
    const vLocale = versionAffichee(local);
    if (vRecue > vLocale) resultat.remplaces.push(recu);
    else if (vRecue === vLocale && !fichesEquivalentes(local, recu)) {
      resultat.conflits.push({
        table,
        id,
        local,
        distant: recu,
        source: "paquet",
        origine: ORIGINE_CONFLIT_PAQUET,
        cote_stocke: "local",
      });
    }
  }
  return resultat;
}

export interface SuppressionsTriees {
  /** Per module table, the ids of local records to delete. */
  aSupprimer: Map<string, Set<string>>;
  /** Received tombstones that join the local list. */
  retenues: Tombstone[];
}

/**
 * Received deletions: each one deletes the local record it names, except a record
 * modified here after that deletion, which stays (and its tombstone is not kept,
 * so this device does not pass on a deletion it did not apply).
 */
export function trierSuppressionsRecues(
  recues: readonly Tombstone[],
  locaux: (table: string) => ReadonlyMap<string, ValeursFiche> | undefined,
): SuppressionsTriees {
  const aSupprimer = new Map<string, Set<string>>();
  const retenues: Tombstone[] = [];
  for (const t of recues) {
    const local = locaux(t.table)?.get(t.id);
    if (local && modifieApres(local.modifie_le, t.deleted_at)) continue;
    retenues.push(t);
    if (!local) continue;
    const ids = aSupprimer.get(t.table) ?? new Set<string>();
    aSupprimer.set(t.table, ids.add(t.id));
  }
  return { aSupprimer, retenues };
}
