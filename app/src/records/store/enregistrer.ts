// Versioned, idempotent saves of module records: one record, or many in one
// transaction (an import applies whole or not at all).
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { estTableModule } from "../catalogue";
import type { ValeursFiche } from "../catalogue";
import { ACTIONS_JOURNAL } from "../journal/actions";
import { ecrireEntreesJournal, type EntreeDemandee } from "../journal/journal";
import { baseCourante } from "./base";
import { construireFiche, identifiantFourni, versionLue } from "./enveloppe";
import { messageEchecBase } from "./erreurs";
import { retirerTombstones } from "./tombstones";
import type { FicheModule, Resultat } from "./types";

export function messageTableInconnue(table: unknown): string {
  return `Module inconnu : « ${String(table)} ». Aucune donnée n'a été modifiée.`;
}

const estValeurs = (valeurs: unknown): valeurs is ValeursFiche =>
  typeof valeurs === "object" && valeurs !== null && !Array.isArray(valeurs);

/** Records stored per request: the page can paint between two lots. */
const FICHES_PAR_LOT = 2000;

export interface OptionsEnregistrement {
  /** What was attempted, for the failure message ("Import CSV"). */
  operation?: string;
  /** Told after each lot: steps done and steps in all (records, then audit entries). */
  surProgression?: (faits: number, total: number) => void;
  /**
   * Version the form was opened on: a stored record at another version is not
   * overwritten; the save then writes nothing and names that record.
   */
  versionBase?: number | null;
}

export const MESSAGE_FICHE_MODIFIEE_AILLEURS =
  "Cette fiche a été modifiée ailleurs pendant votre saisie : choisissez la version à conserver.";

/** A save refused because the stored record moved on since the form opened. */
export interface EchecVersionDepassee {
  ok: false;
  message: string;
  /** The record as stored now. */
  ficheStockee: FicheModule;
}

class VersionDepassee extends Error {
  constructor(readonly fiche: FicheModule) {
    super("version dépassée");
  }
}

/**
 * Saves records in order, in one transaction: each as `enregistrerFiche` would,
 * a later one seeing the earlier ones. Records, tombstone removals and audit
 * entries commit together or not at all. Only store requests are awaited in the
 * transaction (hashing is synchronous).
 */
export async function enregistrerFiches(
  table: string,
  listeValeurs: readonly ValeursFiche[],
  utilisateur: string,
  formation = false,
  options: OptionsEnregistrement = {},
): Promise<Resultat<{ fiches: FicheModule[] }> | EchecVersionDepassee> {
  if (!estTableModule(table)) return { ok: false, message: messageTableInconnue(table) };
  if (!Array.isArray(listeValeurs) || !listeValeurs.every(estValeurs)) {
    return { ok: false, message: "Enregistrement impossible : la fiche est vide ou mal formée." };
  }
  const base = baseCourante();
  const maintenant = maintenantIso();
  const demandes = listeValeurs.map((valeurs) => {
    const idFourni = identifiantFourni(valeurs.id);
    return {
      valeurs,
      idFourni,
      id: idFourni ?? nouvelUuid(),
      op: identifiantFourni(valeurs.op_uuid) ?? nouvelUuid(),
    };
  });
  const tableFiches = base.tableModule(table);
  const progression = options.surProgression;
  try {
    const fiches = await base.transaction(
      "rw",
      [tableFiches, base.journal, base.meta],
      async () => {
        // Only an id given by the caller can already be stored.
        const idsFournis = [...new Set(demandes.flatMap((d) => (d.idFourni ? [d.idFourni] : [])))];
        const courantes = new Map<string, FicheModule>();
        (await tableFiches.bulkGet(idsFournis)).forEach((fiche, i) => {
          if (fiche) courantes.set(idsFournis[i], fiche);
        });
        const resultats: FicheModule[] = [];
        const ecrites: FicheModule[] = [];
        const entrees: EntreeDemandee[] = [];
        for (const { valeurs, id, op } of demandes) {
          const ancien = courantes.get(id);
          if (ancien && ancien.op_uuid === op) {
            resultats.push(ancien); // replayed write: already applied
            continue;
          }
          const versionBase = options.versionBase;
          if (
            ancien &&
            typeof versionBase === "number" &&
            Math.max(versionLue(ancien), 1) !== versionBase
          )
            throw new VersionDepassee(ancien); // nothing written yet: the transaction ends empty
          const nouvelle = construireFiche(ancien, valeurs, { id, op, maintenant, formation });
          courantes.set(id, nouvelle);
          resultats.push(nouvelle);
          ecrites.push(nouvelle);
          entrees.push({
            action: ancien ? ACTIONS_JOURNAL.MODIFICATION : ACTIONS_JOURNAL.CREATION,
            cible: `${table}:${id}`,
            details: `version=${nouvelle.version_enregistrement}`,
          });
        }
        const total = formation ? ecrites.length : 2 * ecrites.length;
        for (let debut = 0; debut < ecrites.length; debut += FICHES_PAR_LOT) {
          const lot = ecrites.slice(debut, debut + FICHES_PAR_LOT);
          await tableFiches.bulkPut(lot);
          progression?.(debut + lot.length, total);
        }
        if (!formation && ecrites.length > 0) {
          await retirerTombstones(base, table, new Set(ecrites.map((f) => f.id)));
          await ecrireEntreesJournal(base, utilisateur, entrees, (ajoutees) =>
            progression?.(ecrites.length + ajoutees, total),
          );
        }
        return resultats;
      },
    );
    return { ok: true, fiches };
  } catch (erreur) {
    if (erreur instanceof VersionDepassee)
      return { ok: false, message: MESSAGE_FICHE_MODIFIEE_AILLEURS, ficheStockee: erreur.fiche };
    const operation = options.operation ?? "Enregistrement des fiches";
    return { ok: false, message: messageEchecBase(operation, erreur) };
  }
}

/**
 * Saves one record: `enregistrerFiches` with a list of one. `versionBase`: the
 * version the form was opened on (a save over a record that moved on is refused).
 */
export async function enregistrerFiche(
  table: string,
  valeurs: ValeursFiche,
  utilisateur: string,
  formation = false,
  versionBase?: number | null,
): Promise<Resultat<{ fiche: FicheModule }> | EchecVersionDepassee> {
  const resultat = await enregistrerFiches(table, [valeurs], utilisateur, formation, {
    operation: "Enregistrement de la fiche",
    versionBase,
  });
  return resultat.ok ? { ok: true, fiche: resultat.fiches[0] } : resultat;
}
