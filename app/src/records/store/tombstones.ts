// The tombstone list: pure merge rules, and reading/writing it in `meta`.
import type { BaseLocale } from "./base";
import { CLE_TOMBSTONES } from "./schema";
import type { Tombstone } from "./types";

/** Only the newest entries are kept; older ones are dropped at every merge. */
export const MAX_TOMBSTONES = 2000;

const clePaire = (t: Tombstone): string => `${t.table}\u0000${t.id}`;

/**
 * Tombstones as read from storage or received: a value that is not a list reads
 * as the empty list; entries without a text `table` and a non-empty text `id`
 * cannot be keyed and are left out.
 */
export function normaliserTombstones(valeur: unknown): Tombstone[] {
  if (!Array.isArray(valeur)) return [];
  const liste: Tombstone[] = [];
  for (const brut of valeur) {
    if (typeof brut !== "object" || brut === null) continue;
    const t = brut as Record<string, unknown>;
    if (typeof t.table !== "string" || typeof t.id !== "string" || t.id === "") continue;
    liste.push({
      table: t.table,
      id: t.id,
      deleted_at: typeof t.deleted_at === "string" ? t.deleted_at : "",
      deleted_by: typeof t.deleted_by === "string" ? t.deleted_by : "",
    });
  }
  return liste;
}

/**
 * `stockees` then `ajoutees` in order, one entry per (table, id): a pair already
 * present keeps its place and takes the newer value. Keeps the last 2000.
 */
export function fusionnerListes(
  stockees: readonly Tombstone[],
  ajoutees: readonly Tombstone[],
): Tombstone[] {
  const parPaire = new Map<string, Tombstone>();
  for (const t of stockees) parPaire.set(clePaire(t), t);
  for (const t of ajoutees) parPaire.set(clePaire(t), t);
  const fusion = [...parPaire.values()];
  return fusion.length > MAX_TOMBSTONES ? fusion.slice(fusion.length - MAX_TOMBSTONES) : fusion;
}

/** Reads the stored list (inside the caller's transaction when there is one). */
export async function lireListe(base: BaseLocale): Promise<Tombstone[]> {
  const ligne = await base.meta.get(CLE_TOMBSTONES);
  return normaliserTombstones(ligne?.valeur);
}

export async function ecrireListe(base: BaseLocale, liste: readonly Tombstone[]): Promise<void> {
  await base.meta.put({ cle: CLE_TOMBSTONES, valeur: [...liste] });
}

/** Removes the tombstones of records of `table`; writes back only when the list changed. */
export async function retirerTombstones(
  base: BaseLocale,
  table: string,
  ids: ReadonlySet<string>,
): Promise<void> {
  const liste = await lireListe(base);
  const restante = liste.filter((t) => t.table !== table || !ids.has(t.id));
  if (restante.length !== liste.length) await ecrireListe(base, restante);
}
