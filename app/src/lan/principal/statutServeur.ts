// What the owner's interface knows of its LAN server: the status, the sessions it
// reports and the records the pull hands over. Everything read from the host is
// checked here, so the rest of the interface works on well-formed values only.
import { PORT_WIFI_DEFAUT } from "../../commun/identite";

export interface SessionWifi {
  token: string;
  compte_id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  device_label: string;
  cree_le_ms: number;
  derniere_activite_ms: number;
  expire_le_ms: number;
  revoquee: boolean;
}

export interface StatutServeurWifi {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: SessionWifi[];
  revision: number;
}

export interface MutationWifi {
  op_uuid: string;
  type: string;
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  utilisateur?: string;
}

export interface ResultatTirage {
  mutations: MutationWifi[];
  /** Full account list when the server changed an account, else null. */
  comptes_maj: Record<string, unknown>[] | null;
  /** Invitation list when the server changed an invitation, else null. */
  invitations_maj: Record<string, unknown>[] | null;
  sessions: SessionWifi[];
  revision: number;
  /** Batch number to acknowledge once the store holds the batch; 0 when the host has none. */
  lot: number;
}

export function statutParDefaut(): StatutServeurWifi {
  return {
    actif: false,
    ip: "127.0.0.1",
    port: PORT_WIFI_DEFAUT,
    url_base: "",
    sessions: [],
    revision: 0,
  };
}

const texte = (v: unknown, defaut = ""): string => (typeof v === "string" ? v : defaut);
const entier = (v: unknown, defaut = 0): number =>
  typeof v === "number" && Number.isFinite(v) ? Math.trunc(v) : defaut;
const objet = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

function lireSession(v: unknown): SessionWifi | undefined {
  if (!objet(v) || typeof v.token !== "string" || v.token === "") return undefined;
  return {
    token: v.token,
    compte_id: texte(v.compte_id),
    identifiant: texte(v.identifiant),
    nom_complet: texte(v.nom_complet),
    role: texte(v.role, "operateur"),
    device_label: texte(v.device_label),
    cree_le_ms: entier(v.cree_le_ms),
    derniere_activite_ms: entier(v.derniere_activite_ms),
    expire_le_ms: entier(v.expire_le_ms),
    revoquee: v.revoquee === true,
  };
}

export function lireSessions(v: unknown): SessionWifi[] {
  return Array.isArray(v)
    ? v.map(lireSession).filter((s): s is SessionWifi => s !== undefined)
    : [];
}

/** A status read from the host, each missing or ill-typed member taken from the default. */
export function lireStatut(v: unknown): StatutServeurWifi {
  const defaut = statutParDefaut();
  if (!objet(v)) return defaut;
  return {
    actif: v.actif === true,
    ip: texte(v.ip, defaut.ip),
    port: entier(v.port, defaut.port),
    url_base: texte(v.url_base),
    sessions: lireSessions(v.sessions),
    revision: entier(v.revision),
  };
}

function lireMutation(v: unknown): MutationWifi | undefined {
  if (!objet(v)) return undefined;
  return {
    op_uuid: texte(v.op_uuid),
    type: texte(v.type),
    table: texte(v.table),
    record: objet(v.record) ? v.record : undefined,
    id: typeof v.id === "string" ? v.id : undefined,
    utilisateur: typeof v.utilisateur === "string" ? v.utilisateur : undefined,
  };
}

const listeObjets = (v: unknown): Record<string, unknown>[] | null =>
  Array.isArray(v) ? v.filter(objet) : null;

export function lireResultatTirage(v: unknown): ResultatTirage {
  const o = objet(v) ? v : {};
  return {
    mutations: Array.isArray(o.mutations)
      ? o.mutations.map(lireMutation).filter((m): m is MutationWifi => m !== undefined)
      : [],
    comptes_maj: listeObjets(o.comptes_maj),
    invitations_maj: listeObjets(o.invitations_maj),
    sessions: lireSessions(o.sessions),
    revision: entier(o.revision),
    lot: Math.max(0, entier(o.lot)),
  };
}

/** True when the pull handed over something the store must hold. */
export function tirageNonVide(t: ResultatTirage): boolean {
  return t.mutations.length > 0 || t.comptes_maj !== null || t.invitations_maj !== null;
}
