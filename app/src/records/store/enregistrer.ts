// Versioned, idempotent saves of module records: one record, or many in one
// transaction (an import applies whole or not at all).
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { estTableModule } from "../catalogue";
import type { ValeursFiche } from "../catalogue";
import { ACTIONS_JOURNAL } from "../journal/actions";
import { ouvrirAjoutJournal, type EntreeDemandee } from "../journal/journal";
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

export interface OptionsEnregistrement {
  /**
   * Records handled per lot (1000 by default): a lot is built, stored and
   * journalled before the next one, so that no step holds the page for long.
   */
  tailleLot?: number;
  /** What was attempted, for the failure message ("Import CSV"). */
  operation?: string;
  /** Told after each lot: records done and records in all. */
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
  const tableFiches = base.tableModule(table);
  const tailleLot = Math.max(1, Math.floor(options.tailleLot ?? 1000));
  try {
    const fiches = await base.transaction(
      "rw",
      [tableFiches, base.journal, base.meta],
      async () => {
        const ajouterAuJournal = formation
          ? undefined
          : await ouvrirAjoutJournal(base, utilisateur);
        const courantes = new Map<string, FicheModule>();
        const idsEcrits = new Set<string>();
        const resultats: FicheModule[] = [];
        for (let debut = 0; debut < listeValeurs.length; debut += tailleLot) {
          const valeursLot = listeValeurs.slice(debut, debut + tailleLot);
          // Only an id given by the caller can already be stored.
          const aLire = [
            ...new Set(
              valeursLot.map((v) => identifiantFourni(v.id)).filter(estNouvelId(courantes)),
            ),
          ];
          (await tableFiches.bulkGet(aLire)).forEach((fiche, i) => {
            if (fiche) courantes.set(aLire[i], fiche);
          });
          const ecrites: FicheModule[] = [];
          const entrees: EntreeDemandee[] = [];
          for (const valeurs of valeursLot) {
            const id = identifiantFourni(valeurs.id) ?? nouvelUuid();
            const op = identifiantFourni(valeurs.op_uuid) ?? nouvelUuid();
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
              throw new VersionDepassee(ancien); // aborts the transaction: nothing is kept
            const nouvelle = construireFiche(ancien, valeurs, { id, op, maintenant, formation });
            courantes.set(id, nouvelle);
            idsEcrits.add(id);
            resultats.push(nouvelle);
            ecrites.push(nouvelle);
            entrees.push({
              action: ancien ? ACTIONS_JOURNAL.MODIFICATION : ACTIONS_JOURNAL.CREATION,
              cible: `${table}:${id}`,
              details: `version=${nouvelle.version_enregistrement}`,
            });
          }
          await tableFiches.bulkPut(ecrites);
          await ajouterAuJournal?.(entrees);
          options.surProgression?.(debut + valeursLot.length, listeValeurs.length);
        }
        if (!formation && idsEcrits.size > 0) await retirerTombstones(base, table, idsEcrits);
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

const estNouvelId =
  (connues: ReadonlyMap<string, unknown>) =>
  (id: string | undefined): id is string =>
    id !== undefined && !connues.has(id);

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
