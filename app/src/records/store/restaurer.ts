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

/** A record without a text `id` cannot be stored: the restore is refused before any write. */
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
  const presentes = CatalogueModules.filter((m) => Array.isArray(donnees[m.table]));
  const structure = estEnregistrement(donnees.structure) ? donnees.structure : undefined;
  const tablesRestaurees = presentes.length;
  // Records as stored: two with one id (a hand-edited file) are one record, the later one kept.
  const lignesRestaurees = presentes.reduce(
    (n, m) => n + new Set((donnees[m.table] as FicheModule[]).map((l) => l.id)).size,
    0,
  );
  try {
    // One transaction: the tables, the organisation and the audit entry commit
    // together or not at all; a failure half-way leaves every table as it was.
    await base.transaction(
      "rw",
      [...presentes.map((m) => base.tableModule(m.table)), base.parametres, base.journal],
      async () => {
        // Table after table: writing all of them at once was slower on a quiet machine
        // (restore of 50 000 records ×1.2–1.3, same run), the browser's store being the cost.
        for (const module of presentes) {
          const table = base.tableModule(module.table);
          await table.clear();
          await table.bulkPut(donnees[module.table] as FicheModule[]);
        }
        if (structure) await base.parametres.put({ cle: CLE_STRUCTURE, valeur: structure });
        await ecrireEntreeJournal(
          base,
          utilisateur,
          ACTIONS_JOURNAL.RESTAURATION_SAUVEGARDE,
          "base_locale",
          `tables=${tablesRestaurees};lignes=${lignesRestaurees}`,
        );
      },
    );
    return structure
      ? { ok: true, tablesRestaurees, lignesRestaurees, structure }
      : { ok: true, tablesRestaurees, lignesRestaurees };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Restauration", erreur) };
  }
}
