// Import of a sync package, whole or not at all: the file is parsed and checked
// first, then deletions, merge, tombstone list, audit entry and pending conflicts
// are written in one read-write transaction.
import { CatalogueModules, type ValeursFiche } from "../../records/catalogue";
import { ACTIONS_JOURNAL, ecrireEntreeJournal } from "../../records/journal";
import {
  baseCourante,
  ecrireListeTombstones,
  fusionnerListesTombstones,
  lireListeTombstones,
  messageEchecBase,
  signalerDonneesModifiees,
  type FicheModule,
  type Resultat,
} from "../../records/store";
import {
  annoncerConflits,
  ecrireListeConflits,
  fusionnerConflits,
  lireListeConflits,
} from "./conflitsEnAttente";
import { fusionnerPaquet, trierSuppressionsRecues } from "./fusion";
import { analyserPaquet } from "./paquet";
import type { ConflitSynchronisation } from "./types";

export interface BilanImport {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: number;
}

export const messageBilanImport = (b: BilanImport): string =>
  `Synchronisation : ${b.ajoutes} ajouté(s), ${b.remplaces} mis à jour, ${b.supprimes} supprimé(s), ${b.conflits} conflit(s) à arbitrer.`;

export async function importerPaquet(
  texte: string,
  utilisateur: string,
): Promise<Resultat<BilanImport & { message: string }>> {
  const analyse = analyserPaquet(texte);
  if (!analyse.ok) return analyse;
  const { tables: recues, tombstones: suppressionsRecues } = analyse.paquet;
  const base = baseCourante();
  // The tables the package touches: those it carries and those its deletions name.
  const touchees = CatalogueModules.map((m) => m.table).filter(
    (table) => recues.has(table) || suppressionsRecues.some((t) => t.table === table),
  );
  const tablesFiches = touchees.map((table) => base.tableModule(table));
  const bilan: BilanImport = { ajoutes: 0, remplaces: 0, supprimes: 0, conflits: 0 };
  let enAttente: ConflitSynchronisation[] = [];
  try {
    // Only store requests are awaited in here; the merge itself is synchronous.
    await base.transaction("rw", [...tablesFiches, base.meta, base.journal], async () => {
      const locaux = new Map<string, Map<string, ValeursFiche>>();
      for (const table of touchees) {
        const fiches = await base.tableModule(table).toArray();
        locaux.set(table, new Map(fiches.map((f) => [f.id, f])));
      }
      const { aSupprimer, retenues } = trierSuppressionsRecues(suppressionsRecues, (t) =>
        locaux.get(t),
      );
      for (const [table, ids] of aSupprimer) {
        await base.tableModule(table).bulkDelete([...ids]);
        for (const id of ids) locaux.get(table)?.delete(id);
        bilan.supprimes += ids.size;
      }
      let tombstones = fusionnerListesTombstones(await lireListeTombstones(base), retenues);
      const nouveauxConflits: ConflitSynchronisation[] = [];
      for (const [table, fiches] of recues) {
        const fusion = fusionnerPaquet(
          [...(locaux.get(table)?.values() ?? [])],
          fiches,
          table,
          tombstones,
        );
        const ecrites = [...fusion.ajoutes, ...fusion.remplaces] as FicheModule[];
        if (ecrites.length > 0) await base.tableModule(table).bulkPut(ecrites);
        if (fusion.suppressionsLevees.length > 0) {
          const levees = new Set(fusion.suppressionsLevees);
          tombstones = tombstones.filter((t) => t.table !== table || !levees.has(t.id));
        }
        bilan.ajoutes += fusion.ajoutes.length;
        bilan.remplaces += fusion.remplaces.length;
        bilan.conflits += fusion.conflits.length;
        nouveauxConflits.push(...fusion.conflits);
      }
      await ecrireListeTombstones(base, tombstones);
      if (bilan.supprimes > 0) {
        await ecrireEntreeJournal(
          base,
          utilisateur,
          ACTIONS_JOURNAL.SYNC_TOMBSTONES,
          "sync_locale",
          `nb=${bilan.supprimes}`,
        );
      }
      if (nouveauxConflits.length > 0) {
        enAttente = fusionnerConflits(await lireListeConflits(base), nouveauxConflits);
        await ecrireListeConflits(base, enAttente);
      }
    });
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Import du paquet de synchronisation", erreur) };
  }
  if (bilan.conflits > 0) annoncerConflits(enAttente);
  if (bilan.ajoutes + bilan.remplaces + bilan.supprimes > 0) signalerDonneesModifiees();
  return { ok: true, ...bilan, message: messageBilanImport(bilan) };
}
