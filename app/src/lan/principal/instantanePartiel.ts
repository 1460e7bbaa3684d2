// The changes pushed to the LAN server after local writes: the written records read
// again by id, in one read-only transaction, instead of the whole snapshot. A record
// gone from the store, or now a training record, is sent as removed.
import { baseCourante } from "../../records/store/base";
import { lireListe } from "../../records/store/tombstones";
import type { Tombstone } from "../../records/store/types";
import type { InvitationEquipe } from "../invitations/invitation";
import type { ChangementsLocaux } from "./changementsLocaux";
import {
  lireInvitationsPoussees,
  lireStructurePoussee,
  versionPoussee,
  type SourcesInstantane,
} from "./instantane";

/** What `maj_partielle_snapshot_wifi` takes; every key optional. */
export interface ChangementsPartielsWifi {
  tables?: Record<string, Record<string, unknown>[]>;
  supprimes?: Array<{ table: string; id: string }>;
  tombstones?: Tombstone[];
  structure?: object;
  comptes?: Record<string, unknown>[];
  invitations?: InvitationEquipe[];
}

/** Each deletion record by (table, id), as its JSON text: what the server was last sent. */
export type TombstonesPoussees = Map<string, string>;

const clePaire = (t: Tombstone) => `${t.table}\u0000${t.id}`;

export function empreintesTombstones(liste: readonly Tombstone[]): TombstonesPoussees {
  return new Map(liste.map((t) => [clePaire(t), JSON.stringify(t)]));
}

export interface LecturePartielle {
  changements: ChangementsPartielsWifi;
  /** Version of each pushed record; undefined for a removed one. */
  versions: Array<{ table: string; id: string; version: number | undefined }>;
  /** The deletion records once this push is received. */
  tombstones: TombstonesPoussees;
  /** Nothing the server holds would change. */
  vide: boolean;
}

export async function lireChangementsPartiels(
  c: ChangementsLocaux,
  sources: SourcesInstantane,
  dejaPoussees: TombstonesPoussees,
): Promise<LecturePartielle> {
  const base = baseCourante();
  const tablesLues = [...c.fiches.keys()].map((t) => base.tableModule(t));
  return base.transaction(
    "r",
    [...tablesLues, base.comptes, base.parametres, base.meta],
    async () => {
      const changements: ChangementsPartielsWifi = {};
      const versions: LecturePartielle["versions"] = [];
      for (const [table, ensemble] of c.fiches) {
        const ids = [...ensemble];
        const fiches = await base.tableModule(table).bulkGet(ids);
        fiches.forEach((fiche, i) => {
          if (fiche === undefined || fiche.est_formation === true) {
            (changements.supprimes ??= []).push({ table, id: ids[i] });
            versions.push({ table, id: ids[i], version: undefined });
          } else {
            ((changements.tables ??= {})[table] ??= []).push(fiche);
            versions.push({ table, id: ids[i], version: versionPoussee(fiche) });
          }
        });
      }
      let tombstones = dejaPoussees;
      if (c.tombstones) {
        const liste = await lireListe(base);
        tombstones = empreintesTombstones(liste);
        const nouvelles = liste.filter((t) => dejaPoussees.get(clePaire(t)) !== JSON.stringify(t));
        if (nouvelles.length > 0) changements.tombstones = nouvelles;
      }
      if (c.comptes) changements.comptes = await base.comptes.toArray();
      if (c.invitations) changements.invitations = await lireInvitationsPoussees(base, sources);
      if (c.structure) changements.structure = await lireStructurePoussee(base, sources);
      return { changements, versions, tombstones, vide: Object.keys(changements).length === 0 };
    },
  );
}
