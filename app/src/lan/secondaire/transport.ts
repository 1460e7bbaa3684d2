// Requests of a secondary device to the owner's LAN server (same origin as the page).
// Each operation turns the answer into a result record; none throws.
import type { CompteWifi, FicheWifi, OperationWifi } from "./types";

export type Recuperer = (url: string, init: RequestInit) => Promise<Response>;

export const MESSAGE_RESEAU = "Réseau Wi-Fi temporairement inaccessible.";
export const MESSAGE_HORS_LIGNE = "Hors ligne : opération mise en attente de synchronisation.";

type Corps = Record<string, unknown>;

async function lireCorps(reponse: Response): Promise<Corps | null> {
  try {
    // Bytes, one decoding, one parse: on a slow phone this reads a 21 MB snapshot about
    // 1.4 times faster than `Response.json()` (same result).
    const corps: unknown = JSON.parse(new TextDecoder().decode(await reponse.arrayBuffer()));
    return corps && typeof corps === "object" && !Array.isArray(corps) ? (corps as Corps) : null;
  } catch {
    return null;
  }
}

const texte = (valeur: unknown): string => (typeof valeur === "string" ? valeur : "");
const entete = (jeton: string) => ({ Authorization: `Bearer ${jeton}` });

/** The answer of the join, salt and log-in routes: its JSON, whatever its status. */
export type ReponseAcces = Corps & { ok?: boolean; erreur?: string; statut?: number };

async function demanderAcces(recuperer: Recuperer, url: string, init: RequestInit) {
  const reponse = await recuperer(url, { ...init, cache: "no-store" });
  const corps = (await lireCorps(reponse)) ?? {};
  return { ...corps, statut: reponse.status } as ReponseAcces;
}

export function rejoindreParCode(recuperer: Recuperer, code: string, libelle: string) {
  return demanderAcces(recuperer, "/api/wifi/rejoindre", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ code: code.trim(), device_label: libelle }),
  });
}

export function lireSel(recuperer: Recuperer, identifiant: string) {
  const cle = encodeURIComponent(identifiant.trim().toLowerCase());
  return demanderAcces(recuperer, `/api/wifi/salt?identifiant=${cle}`, {
    headers: { Accept: "application/json" },
  });
}

export interface CorpsConnexion {
  identifiant: string;
  defi: string;
  preuve_pin_hex: string;
  preuve_mdp_hex: string;
  code_invite: string;
  nouveau_sel_hex: string;
  nouveau_pin_hash_hex: string;
  nouveau_mdp_hash_hex: string;
  device_label: string;
}

export function envoyerConnexion(recuperer: Recuperer, corps: CorpsConnexion) {
  return demanderAcces(recuperer, "/api/wifi/login", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(corps),
  });
}

export type ReponseInstantane =
  | {
      ok: true;
      inchange: true;
      revision: number;
    }
  | {
      ok: true;
      inchange?: false;
      /** Only the records changed since the revision asked, and those that left. */
      partiel?: boolean;
      revision: number;
      structure?: Corps;
      compte?: CompteWifi;
      tables?: unknown;
      supprimes?: unknown;
      tombstones?: unknown;
    }
  | { ok: false; revoque?: boolean; erreur: string };

/**
 * The snapshot. With the `revision` held, the server answers "unchanged" when it is still
 * current, else what changed since (`depuis`) when it can, else everything. `revision`
 * goes along for servers that only know the "unchanged" answer.
 */
export async function lireInstantane(
  recuperer: Recuperer,
  jeton: string,
  revision?: number,
): Promise<ReponseInstantane> {
  const requete = revision === undefined ? "" : `?revision=${revision}&depuis=${revision}`;
  let reponse: Response;
  try {
    reponse = await recuperer(`/api/wifi/snapshot${requete}`, {
      headers: { ...entete(jeton), Accept: "application/json" },
      cache: "no-store",
    });
  } catch {
    return { ok: false, erreur: MESSAGE_RESEAU };
  }
  const corps = await lireCorps(reponse);
  if (reponse.status === 401 || reponse.status === 403)
    return {
      ok: false,
      revoque: true,
      erreur: texte(corps?.erreur) || "Session expirée ou révoquée par le Propriétaire.",
    };
  if (!corps || corps.ok !== true || typeof corps.revision !== "number")
    return { ok: false, erreur: texte(corps?.erreur) || MESSAGE_RESEAU };
  return corps as ReponseInstantane;
}

export type ReponseEnvoi =
  | { ok: true; record?: FicheWifi; revision?: number; idempotent?: boolean }
  | { ok: false; revoque: true; erreur: string }
  | { ok: false; conflit: true; current?: FicheWifi; revision?: number; erreur: string }
  | { ok: false; horsLigne: true; erreur: string }
  | { ok: false; refuse: true; statut: number; erreur: string };

/**
 * Sends one change. Network failures, answers that are not JSON and server faults (5xx)
 * count as "offline": the change waits in the queue. Other refusals are final.
 */
export async function envoyerOperation(
  recuperer: Recuperer,
  jeton: string,
  operation: OperationWifi,
  force = false,
): Promise<ReponseEnvoi> {
  const horsLigne = { ok: false, horsLigne: true, erreur: MESSAGE_HORS_LIGNE } as const;
  let reponse: Response;
  try {
    reponse = await recuperer("/api/wifi/mutate", {
      method: "POST",
      headers: { ...entete(jeton), "Content-Type": "application/json" },
      body: JSON.stringify({ ...operation, force }),
      cache: "no-store",
    });
  } catch {
    return horsLigne;
  }
  const corps = await lireCorps(reponse);
  const erreur = texte(corps?.erreur);
  if (reponse.status === 401)
    return { ok: false, revoque: true, erreur: erreur || "Session révoquée ou expirée." };
  if (reponse.status === 403)
    return {
      ok: false,
      refuse: true,
      statut: 403,
      erreur: erreur || "Action refusée pour votre rôle.",
    };
  if (reponse.status === 409) {
    const current = corps?.current;
    return {
      ok: false,
      conflit: true,
      current: current && typeof current === "object" ? (current as FicheWifi) : undefined,
      revision: typeof corps?.revision === "number" ? corps.revision : undefined,
      erreur: erreur || "Conflit de version.",
    };
  }
  if (!corps || reponse.status >= 500) return horsLigne;
  if (corps.ok === true && reponse.ok) {
    const record = corps.record;
    return {
      ok: true,
      record: record && typeof record === "object" ? (record as FicheWifi) : undefined,
      revision: typeof corps.revision === "number" ? corps.revision : undefined,
      idempotent: corps.idempotent === true,
    };
  }
  return {
    ok: false,
    refuse: true,
    statut: reponse.status,
    erreur: erreur || "Action refusée par l'appareil maître.",
  };
}

/** Closes the session on the server; every failure is ignored. */
export async function fermerSessionServeur(recuperer: Recuperer, jeton: string): Promise<void> {
  if (!jeton) return;
  try {
    await recuperer("/api/wifi/logout", {
      method: "POST",
      headers: entete(jeton),
      cache: "no-store",
    });
  } catch {
    // The server closes idle sessions by itself after 5 minutes.
  }
}
