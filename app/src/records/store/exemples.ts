// Example records: generation and clearing, one table at a time.
import type { Table } from "dexie";
import { maintenantIso } from "../../commun/horloge";
import { appliquerCalculs, CatalogueModules } from "../catalogue";
import type { DefinitionModule } from "../catalogue";
import { ACTIONS_JOURNAL, type ActionJournal } from "../journal/actions";
import { ecrireEntreeJournal } from "../journal/journal";
import { baseCourante } from "./base";
import { messageEchecBase } from "./erreurs";
import type { FicheModule, Resultat } from "./types";

/** Identifier of the n-th example (from 1) of a module: "ex-<module id>-<n>". */
export function idExemple(module: DefinitionModule, rang: number): string {
  return `ex-${module.id}-${rang}`;
}

/** The stored form of every example of a module, computed fields evaluated. */
export function fichesExemples(module: DefinitionModule, maintenant: string): FicheModule[] {
  return module.exemples.map((valeurs, i) => {
    const id = idExemple(module, i + 1);
    return {
      ...appliquerCalculs(module, valeurs),
      id,
      op_uuid: `op-${id}`,
      version_enregistrement: 1,
      cree_le: maintenant,
      modifie_le: maintenant,
      est_exemple: true,
      est_formation: false,
    };
  });
}

/**
 * Runs `traiter` on every module table, each in its own transaction, then logs the total
 * under `action`. `nombre` counts what the finished tables did, so a failure message can
 * tell whether anything was written before it.
 */
async function surChaqueTable(
  utilisateur: string,
  action: ActionJournal,
  operation: string,
  traiter: (table: Table<FicheModule, string>, module: DefinitionModule) => Promise<number>,
): Promise<Resultat<{ nombre: number }>> {
  const base = baseCourante();
  let nombre = 0;
  try {
    for (const module of CatalogueModules) {
      const table = base.tableModule(module.table);
      nombre += await base.transaction("rw", table, () => traiter(table, module));
    }
    await ecrireEntreeJournal(base, utilisateur, action, "tous_modules", `nb=${nombre}`);
    return { ok: true, nombre };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase(operation, erreur, nombre === 0) };
  }
}

/** Writes the examples whose id is free (an edited or kept example is left alone). */
export async function genererExemples(utilisateur: string): Promise<Resultat<{ nombre: number }>> {
  const maintenant = maintenantIso();
  return surChaqueTable(
    utilisateur,
    ACTIONS_JOURNAL.GENERATION_EXEMPLES,
    "Génération des exemples",
    async (table, module) => {
      const fiches = fichesExemples(module, maintenant);
      const existantes = await table.bulkGet(fiches.map((f) => f.id));
      const nouvelles = fiches.filter((_, i) => existantes[i] === undefined);
      await table.bulkAdd(nouvelles);
      return nouvelles.length;
    },
  );
}

/** Deletes every record whose `est_exemple` is exactly true; writes no tombstones. */
export async function effacerExemples(utilisateur: string): Promise<Resultat<{ nombre: number }>> {
  return surChaqueTable(
    utilisateur,
    ACTIONS_JOURNAL.EFFACEMENT_EXEMPLES,
    "Effacement des exemples",
    async (table) => {
      const ids = await table.filter((f) => f.est_exemple === true).primaryKeys();
      await table.bulkDelete(ids);
      return ids.length;
    },
  );
}
