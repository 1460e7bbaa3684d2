// Versioned, idempotent save of one module record.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { estTableModule } from "../catalogue";
import type { ValeursFiche } from "../catalogue";
import { ACTIONS_JOURNAL } from "../journal/actions";
import { ecrireEntreeJournal } from "../journal/journal";
import { baseCourante } from "./base";
import { construireFiche, identifiantFourni } from "./enveloppe";
import { messageEchecBase } from "./erreurs";
import { retirerTombstone } from "./tombstones";
import type { FicheModule, Resultat } from "./types";

export function messageTableInconnue(table: unknown): string {
  return `Module inconnu : « ${String(table)} ». Aucune donnée n'a été modifiée.`;
}

export async function enregistrerFiche(
  table: string,
  valeurs: ValeursFiche,
  utilisateur: string,
  formation = false,
): Promise<Resultat<{ fiche: FicheModule }>> {
  if (!estTableModule(table)) return { ok: false, message: messageTableInconnue(table) };
  if (typeof valeurs !== "object" || valeurs === null || Array.isArray(valeurs)) {
    return { ok: false, message: "Enregistrement impossible : la fiche est vide ou mal formée." };
  }
  const base = baseCourante();
  const maintenant = maintenantIso();
  const id = identifiantFourni(valeurs.id) ?? nouvelUuid();
  const op = identifiantFourni(valeurs.op_uuid) ?? nouvelUuid();
  const tableFiches = base.tableModule(table);
  try {
    // Record, tombstone change and audit entry commit together or not at all.
    // Only store requests are awaited in here (the hash is synchronous).
    const fiche = await base.transaction("rw", [tableFiches, base.journal, base.meta], async () => {
      const ancien = await tableFiches.get(id);
      if (ancien && ancien.op_uuid === op) return ancien; // replayed write: already applied
      const nouvelle = construireFiche(ancien, valeurs, { id, op, maintenant, formation });
      await tableFiches.put(nouvelle);
      if (!formation) {
        await retirerTombstone(base, table, id);
        const action = ancien ? ACTIONS_JOURNAL.MODIFICATION : ACTIONS_JOURNAL.CREATION;
        await ecrireEntreeJournal(
          base,
          utilisateur,
          action,
          `${table}:${id}`,
          `version=${nouvelle.version_enregistrement}`,
        );
      }
      return nouvelle;
    });
    return { ok: true, fiche };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Enregistrement de la fiche", erreur) };
  }
}
