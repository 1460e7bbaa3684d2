// The snapshot the owner's interface pushes to its LAN server: every module record
// except training ones, the accounts, the invitations, the deletion records and the
// organisation record, read in one read-only transaction so they agree.
import { IDENTIFIANT_PAQUET, NOM_APPLICATION, VERSION_APPLICATION } from "../../commun/identite";
import { CatalogueModules } from "../../records/catalogue";
import { baseCourante, type BaseLocale } from "../../records/store/base";
import { CLE_STRUCTURE } from "../../records/store/schema";
import { lireListe } from "../../records/store/tombstones";
import type { Tombstone } from "../../records/store/types";
import type { InvitationEquipe } from "../invitations/invitation";
import { CLE_INVITATIONS, listeInvitationsDepuis } from "../invitations/stockageInvitations";

export interface InstantaneWifi {
  app_nom: string;
  app_version: string;
  identifiant_paquet: string;
  structure: object;
  comptes: Record<string, unknown>[];
  invitations: InvitationEquipe[];
  tables: Record<string, Record<string, unknown>[]>;
  tombstones: Tombstone[];
}

/** Per module table, the version of each record as the server last received it. */
export type VersionsPoussees = Map<string, Map<string, number>>;

/** What the snapshot takes from the interface's memory rather than the store. */
export interface SourcesInstantane {
  /** Lays a stored organisation record over the defaults. */
  lireStructure: (stockee: unknown) => object;
  /** The organisation record in memory, used when none is stored. */
  structureEnMemoire: () => object;
  /** The invitation list in memory, used when none is stored. */
  invitationsEnMemoire: () => readonly InvitationEquipe[];
}

function avecExpirationMs(invitation: InvitationEquipe): InvitationEquipe {
  if (typeof invitation.expire_le_ms === "number" && Number.isFinite(invitation.expire_le_ms)) {
    return invitation;
  }
  const ms = Date.parse(invitation.expire_le);
  return { ...invitation, expire_le_ms: Number.isFinite(ms) ? ms : 0 };
}

/** The invitation list as pushed (inside the caller's transaction on `meta`). */
export async function lireInvitationsPoussees(
  base: BaseLocale,
  sources: SourcesInstantane,
): Promise<InvitationEquipe[]> {
  const ligne = await base.meta.get(CLE_INVITATIONS);
  const invitations =
    ligne === undefined
      ? [...sources.invitationsEnMemoire()]
      : listeInvitationsDepuis(ligne.valeur);
  return invitations.map(avecExpirationMs);
}

/** The organisation record as pushed (inside the caller's transaction on `parametres`). */
export async function lireStructurePoussee(
  base: BaseLocale,
  sources: SourcesInstantane,
): Promise<object> {
  const ligne = await base.parametres.get(CLE_STRUCTURE);
  return ligne === undefined ? sources.structureEnMemoire() : sources.lireStructure(ligne.valeur);
}

/** The version the server holds once a record is pushed. */
export const versionPoussee = (fiche: { version_enregistrement?: unknown }) =>
  Number(fiche.version_enregistrement) || 0;

export async function lireInstantane(
  sources: SourcesInstantane,
): Promise<{ instantane: InstantaneWifi; versions: VersionsPoussees }> {
  const base = baseCourante();
  const tablesModules = CatalogueModules.map((m) => base.tableModule(m.table));
  return base.transaction(
    "r",
    [...tablesModules, base.comptes, base.parametres, base.meta],
    async () => {
      const tables: InstantaneWifi["tables"] = {};
      const versions: VersionsPoussees = new Map();
      for (const module of CatalogueModules) {
        const fiches = (await base.tableModule(module.table).toArray()).filter(
          (f) => f.est_formation !== true,
        );
        tables[module.table] = fiches;
        versions.set(module.table, new Map(fiches.map((f) => [f.id, versionPoussee(f)])));
      }
      const comptes = await base.comptes.toArray();
      const invitations = await lireInvitationsPoussees(base, sources);
      const tombstones = await lireListe(base);
      const structure = await lireStructurePoussee(base, sources);
      return {
        versions,
        instantane: {
          app_nom: NOM_APPLICATION,
          app_version: VERSION_APPLICATION,
          identifiant_paquet: IDENTIFIANT_PAQUET,
          structure,
          comptes,
          invitations,
          tables,
          tombstones,
        },
      };
    },
  );
}

/** The snapshot as JSON text. */
export async function construireInstantane(sources: SourcesInstantane): Promise<string> {
  return JSON.stringify((await lireInstantane(sources)).instantane);
}
