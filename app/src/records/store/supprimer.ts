// Grouped delete with tombstones, and application of received tombstones.
import { maintenantIso } from "../../commun/horloge";
import { estTableModule } from "../catalogue";
import { ACTIONS_JOURNAL } from "../journal/actions";
import { ecrireEntreeJournal, utilisateurJournal } from "../journal/journal";
import { baseCourante } from "./base";
import { messageTableInconnue } from "./enregistrer";
import { messageEchecBase } from "./erreurs";
import { ecrireListe, fusionnerListes, lireListe, normaliserTombstones } from "./tombstones";
import type { Resultat, Tombstone } from "./types";

export async function supprimerFiches(
  table: string,
  ids: readonly string[],
  utilisateur: string,
): Promise<Resultat<{ nombre: number }>> {
  if (!estTableModule(table)) return { ok: false, message: messageTableInconnue(table) };
  if (!Array.isArray(ids) || ids.some((id) => typeof id !== "string" || id === "")) {
    return {
      ok: false,
      message:
        "Suppression impossible : identifiant de fiche invalide. Aucune donnée n'a été modifiée.",
    };
  }
  if (ids.length === 0) return { ok: true, nombre: 0 };
  const base = baseCourante();
  const maintenant = maintenantIso();
  const auteur = utilisateurJournal(utilisateur);
  const tableFiches = base.tableModule(table);
  try {
    await base.transaction("rw", [tableFiches, base.journal, base.meta], async () => {
      await tableFiches.bulkDelete([...ids]);
      const nouvelles = ids.map((id) => ({
        table,
        id,
        deleted_at: maintenant,
        deleted_by: auteur,
      }));
      await ecrireListe(base, fusionnerListes(await lireListe(base), nouvelles));
      await ecrireEntreeJournal(
        base,
        auteur,
        ACTIONS_JOURNAL.SUPPRESSION_GROUPEE,
        table,
        `nb=${ids.length}`,
      );
    });
    return { ok: true, nombre: ids.length };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Suppression", erreur) };
  }
}

export async function lireTombstones(): Promise<Resultat<{ tombstones: Tombstone[] }>> {
  try {
    return { ok: true, tombstones: await lireListe(baseCourante()) };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des suppressions", erreur) };
  }
}

export async function fusionnerTombstones(
  recus: readonly Tombstone[],
): Promise<Resultat<{ tombstones: Tombstone[] }>> {
  const base = baseCourante();
  try {
    const tombstones = await base.transaction("rw", base.meta, async () => {
      const fusion = fusionnerListes(await lireListe(base), normaliserTombstones(recus));
      await ecrireListe(base, fusion);
      return fusion;
    });
    return { ok: true, tombstones };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Fusion des suppressions", erreur) };
  }
}

/**
 * Deletes the local records named by received tombstones, then merges the whole
 * list into the stored one. Separate writes, one table at a time.
 */
export async function appliquerTombstonesRecus(
  liste: readonly Tombstone[],
  utilisateur: string,
): Promise<Resultat<{ nombre: number }>> {
  const recus = normaliserTombstones(liste);
  if (recus.length === 0) return { ok: true, nombre: 0 };
  const base = baseCourante();
  let nombre = 0;
  try {
    const idsParTable = new Map<string, string[]>();
    for (const t of recus) {
      if (estTableModule(t.table))
        idsParTable.set(t.table, [...(idsParTable.get(t.table) ?? []), t.id]);
    }
    for (const [table, ids] of idsParTable) {
      const tableFiches = base.tableModule(table);
      nombre += await base.transaction("rw", tableFiches, async () => {
        const presents = (await tableFiches.bulkGet([...new Set(ids)])).filter(
          (f) => f !== undefined,
        );
        await tableFiches.bulkDelete(presents.map((f) => f.id));
        return presents.length;
      });
    }
    await base.transaction("rw", base.meta, async () => {
      await ecrireListe(base, fusionnerListes(await lireListe(base), recus));
    });
    if (nombre > 0) {
      await ecrireEntreeJournal(
        base,
        utilisateur,
        ACTIONS_JOURNAL.SYNC_TOMBSTONES,
        "sync_locale",
        `nb=${nombre}`,
      );
    }
    return { ok: true, nombre };
  } catch (erreur) {
    return {
      ok: false,
      message: messageEchecBase("Application des suppressions reçues", erreur, false),
    };
  }
}
