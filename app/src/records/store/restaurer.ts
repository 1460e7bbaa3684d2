// Restore write: replaces the module tables present in a decrypted backup.
import { CatalogueModules } from "../catalogue";
import { ACTIONS_JOURNAL } from "../journal/actions";
import { ecrireEntreeJournal } from "../journal/journal";
import { baseCourante } from "./base";
import { messageEchecBase } from "./erreurs";
import { CLE_STRUCTURE } from "./schema";
import type { FicheModule, Resultat, ResultatRestauration } from "./types";

const estEnregistrement = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

/**
 * Every table is checked before anything is written: a record without a text
 * `id` would make its table's write fail, after earlier tables were replaced.
 */
function premiereTableInvalide(donnees: Record<string, unknown>): string | undefined {
  for (const module of CatalogueModules) {
    const lignes = donnees[module.table];
    if (!Array.isArray(lignes)) continue;
    const invalide = lignes.some(
      (l) => !estEnregistrement(l) || typeof l.id !== "string" || l.id === "",
    );
    if (invalide) return module.nomCourt;
  }
  return undefined;
}

export async function restaurerTables(
  donnees: Record<string, unknown>,
  utilisateur: string,
): Promise<Resultat<ResultatRestauration>> {
  if (!estEnregistrement(donnees)) {
    return {
      ok: false,
      message: "Restauration impossible : le contenu de la sauvegarde est illisible.",
    };
  }
  const tableInvalide = premiereTableInvalide(donnees);
  if (tableInvalide) {
    return {
      ok: false,
      message: `Restauration impossible : une fiche du module « ${tableInvalide} » n'a pas d'identifiant. Aucune donnée n'a été modifiée.`,
    };
  }
  const base = baseCourante();
  let tablesRestaurees = 0;
  let lignesRestaurees = 0;
  try {
    for (const module of CatalogueModules) {
      const lignes = donnees[module.table];
      if (!Array.isArray(lignes)) continue;
      const table = base.tableModule(module.table);
      // Emptying and refilling one table commit together: a table is never left empty by a failure.
      await base.transaction("rw", table, async () => {
        await table.clear();
        await table.bulkPut(lignes as FicheModule[]);
      });
      tablesRestaurees += 1;
      lignesRestaurees += lignes.length;
    }
    const structure = estEnregistrement(donnees.structure) ? donnees.structure : undefined;
    if (structure) await base.parametres.put({ cle: CLE_STRUCTURE, valeur: structure });
    await ecrireEntreeJournal(
      base,
      utilisateur,
      ACTIONS_JOURNAL.RESTAURATION_SAUVEGARDE,
      "base_locale",
      `tables=${tablesRestaurees};lignes=${lignesRestaurees}`,
    );
    return structure
      ? { ok: true, tablesRestaurees, lignesRestaurees, structure }
      : { ok: true, tablesRestaurees, lignesRestaurees };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Restauration", erreur, tablesRestaurees === 0) };
  }
}
