// An in-memory stand-in for the owner's LAN server, speaking the routes a phone uses,
// for the client's tests. Failures are injected per request through `intercepter`.
import { hmac } from "@noble/hashes/hmac";
import { sha256 } from "@noble/hashes/sha2";
import { bytesToHex, hexToBytes } from "@noble/hashes/utils";
import type { FicheWifi, TablesWifi } from "./types";

export interface CompteFactice {
  id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  actif: boolean;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex: string;
  premier_acces: boolean;
}

interface RequeteVue {
  methode: string;
  chemin: string;
  requete: URLSearchParams;
  corps: Record<string, unknown>;
  jeton: string;
}

/** Returns a Response to answer instead of the server, "reseau" to fail, or nothing. */
export type Intercepteur = (r: RequeteVue) => Response | "reseau" | undefined;

const json = (statut: number, corps: unknown) =>
  new Response(JSON.stringify(corps), {
    status: statut,
    headers: { "Content-Type": "application/json" },
  });
const refus = (statut: number, erreur: string) => json(statut, { ok: false, erreur });

export class ServeurFactice {
  tables: TablesWifi = {};
  revision = 1;
  comptes: CompteFactice[] = [];
  sessions = new Map<string, { compteId: string; revoquee: boolean }>();
  defis = new Map<string, string>();
  appliques = new Set<string>();
  /** Invitation code → account identifier. */
  invitations = new Map<string, string>();
  /** Every accepted change, in order (what the owner would pull). */
  mutations: Array<Record<string, unknown>> = [];
  journal: RequeteVue[] = [];
  intercepter: Intercepteur = () => undefined;
  /** Partial answers given so far. */
  partiels = 0;
  /** First revision from which `depuis` gets a partial answer (undefined: never). */
  basePartielle: number | undefined = 1;
  /** Revision at which each record (table + NUL + id) last changed, or left its table. */
  private changements = new Map<string, { revision: number; parti: boolean }>();
  /** Holds a request before the server handles it (a slow network). */
  retenir: (r: RequeteVue) => Promise<void> | undefined = () => undefined;
  private numero = 0;

  recuperer = async (url: string, init: RequestInit = {}): Promise<Response> => {
    const adresse = new URL(url, "http://192.0.2.1:47820");
    let corps: Record<string, unknown> = {};
    try {
      corps = init.body ? (JSON.parse(String(init.body)) as Record<string, unknown>) : {};
    } catch {
      corps = {};
    }
    const entetes = new Headers(init.headers);
    const vue: RequeteVue = {
      methode: init.method ?? "GET",
      chemin: adresse.pathname,
      requete: adresse.searchParams,
      corps,
      jeton: (entetes.get("Authorization") ?? "").replace(/^Bearer /, ""),
    };
    this.journal.push(vue);
    const intercepte = this.intercepter(vue);
    // Yield like a real request, so that other work can interleave.
    await new Promise((r) => setTimeout(r, 0));
    await this.retenir(vue);
    if (intercepte === "reseau") throw new TypeError("Failed to fetch");
    if (intercepte) return intercepte;
    return this.router(vue);
  };

  private router(r: RequeteVue): Response {
    switch (r.chemin) {
      case "/api/wifi/info":
        return json(200, { mode_principal: true, app_nom: "ZOBRIX", revision: this.revision });
      case "/api/wifi/salt":
        return this.sel(r);
      case "/api/wifi/rejoindre":
        return this.rejoindre(r);
      case "/api/wifi/login":
        return this.connexion(r);
      case "/api/wifi/snapshot":
        return this.instantane(r);
      case "/api/wifi/mutate":
        return this.mutation(r);
      case "/api/wifi/logout":
        this.sessions.delete(r.jeton);
        return json(200, { ok: true });
      default:
        return refus(404, "Not Found");
    }
  }

  private nouveauDefi(identifiant: string): string {
    const defi = bytesToHex(sha256(`defi-${++this.numero}`));
    this.defis.set(defi, identifiant);
    return defi;
  }

  private sel(r: RequeteVue): Response {
    const identifiant = (r.requete.get("identifiant") ?? "").trim().toLowerCase();
    const compte = this.comptes.find((c) => c.identifiant === identifiant);
    return json(200, {
      ok: true,
      sel_hex: compte?.sel_hex ?? "00".repeat(16),
      a_mot_de_passe: compte ? compte.mot_de_passe_hash_hex !== "" : true,
      premier_acces: compte?.premier_acces ?? false,
      defi: this.nouveauDefi(identifiant),
    });
  }

  private rejoindre(r: RequeteVue): Response {
    const identifiant = this.invitations.get(String(r.corps.code ?? "").trim());
    const compte = this.comptes.find((c) => c.identifiant === identifiant);
    if (!compte) return refus(404, "Code d'invitation introuvable sur l'appareil maître.");
    return json(200, {
      ok: true,
      identifiant: compte.identifiant,
      nom_complet: compte.nom_complet,
      role: compte.role,
      premier_acces: compte.premier_acces,
      a_mot_de_passe: compte.mot_de_passe_hash_hex !== "",
      sel_hex: compte.sel_hex,
      defi: this.nouveauDefi(compte.identifiant),
    });
  }

  private connexion(r: RequeteVue): Response {
    const c = r.corps as Record<string, string>;
    const lie = this.defis.get(c.defi);
    this.defis.delete(c.defi);
    if (lie === undefined || lie !== c.identifiant)
      return refus(401, "Défi de connexion expiré ou déjà utilisé. Réessayez.");
    const compte = this.comptes.find((x) => x.identifiant === c.identifiant);
    if (!compte) return refus(401, "Identifiant introuvable sur l'appareil maître.");
    const preuve = (empreinte: string) =>
      bytesToHex(hmac(sha256, hexToBytes(empreinte), new TextEncoder().encode(c.defi)));
    if (c.preuve_pin_hex !== preuve(compte.pin_hash_hex)) return refus(401, "Code PIN incorrect.");
    if (compte.mot_de_passe_hash_hex && c.preuve_mdp_hex !== preuve(compte.mot_de_passe_hash_hex))
      return refus(401, "Mot de passe incorrect.");
    if (compte.premier_acces) {
      if (!c.nouveau_sel_hex || !c.nouveau_pin_hash_hex || !c.nouveau_mdp_hash_hex)
        return refus(400, "Premier accès incomplet.");
      compte.sel_hex = c.nouveau_sel_hex;
      compte.pin_hash_hex = c.nouveau_pin_hash_hex;
      compte.mot_de_passe_hash_hex = c.nouveau_mdp_hash_hex;
      compte.premier_acces = false;
    }
    const token = bytesToHex(sha256(`jeton-${++this.numero}`));
    this.sessions.set(token, { compteId: compte.id, revoquee: false });
    return json(200, {
      ok: true,
      token,
      compte: this.public(compte),
      structure: {},
      revision: this.revision,
    });
  }

  private public(c: CompteFactice) {
    return { id: c.id, identifiant: c.identifiant, nom_complet: c.nom_complet, role: c.role };
  }

  private session(r: RequeteVue): CompteFactice | Response {
    const s = this.sessions.get(r.jeton);
    if (!s) return refus(401, "Session inconnue ou expirée.");
    if (s.revoquee) return refus(401, "Session révoquée par le Propriétaire.");
    const compte = this.comptes.find((c) => c.id === s.compteId);
    if (!compte) return refus(401, "Compte collaborateur introuvable.");
    return compte;
  }

  private instantane(r: RequeteVue): Response {
    const compte = this.session(r);
    if (compte instanceof Response) return compte;
    const depuis = r.requete.get("depuis");
    const connue = depuis ?? r.requete.get("revision");
    if (connue === String(this.revision))
      return json(200, { ok: true, inchange: true, revision: this.revision });
    const n = Number(depuis);
    if (
      depuis !== null &&
      Number.isInteger(n) &&
      this.basePartielle !== undefined &&
      n >= this.basePartielle &&
      n < this.revision
    ) {
      this.partiels++;
      return json(200, {
        ok: true,
        partiel: true,
        revision: this.revision,
        structure: { nomOrganisme: "Peintures Test" },
        compte: this.public(compte),
        ...this.changementsDepuis(n),
      });
    }
    return json(200, {
      ok: true,
      revision: this.revision,
      structure: { nomOrganisme: "Peintures Test" },
      compte: this.public(compte),
      tables: this.tables,
      tombstones: [],
    });
  }

  /** Records changed after `n` (unknown ones count as changed) and those that left after it. */
  private changementsDepuis(n: number) {
    const tables: TablesWifi = {};
    const supprimes: Array<{ table: string; id: string }> = [];
    for (const [table, liste] of Object.entries(this.tables)) {
      const changees = liste.filter((f) => {
        const c = this.changements.get(`${table}\u0000${String(f.id)}`);
        return !c || c.revision > n;
      });
      if (changees.length) tables[table] = changees;
    }
    for (const [cle, c] of this.changements) {
      const [table, id] = cle.split("\u0000");
      if (c.parti && c.revision > n) supprimes.push({ table, id });
    }
    return { tables, supprimes, tombstones: [] };
  }

  private noter(table: string, id: unknown, parti: boolean) {
    this.changements.set(`${table}\u0000${String(id)}`, { revision: this.revision, parti });
  }

  private mutation(r: RequeteVue): Response {
    const compte = this.session(r);
    if (compte instanceof Response) return compte;
    const c = r.corps;
    if (compte.role === "lecteur")
      return refus(403, "Rôle Lecteur : accès strictement en lecture seule.");
    const op = String(c.op_uuid ?? "");
    const table = String(c.table ?? "");
    if (this.appliques.has(op))
      return json(200, { ok: true, idempotent: true, revision: this.revision });
    const liste = (this.tables[table] ??= []);
    if (c.type === "delete") {
      this.tables[table] = liste.filter((f) => f.id !== c.id);
      this.accepter(op, { op_uuid: op, type: "delete", table, id: c.id });
      this.noter(table, c.id, true);
      return json(200, { ok: true, revision: this.revision });
    }
    const recu = c.record as FicheWifi;
    const position = liste.findIndex((f) => f.id === recu.id);
    let version = 1;
    if (position >= 0) {
      const actuelle = Number(liste[position].version_enregistrement ?? 1);
      const base = typeof c.base_version === "number" ? c.base_version : undefined;
      if (base !== undefined && c.force !== true && base < actuelle)
        return json(409, {
          ok: false,
          conflit: true,
          erreur: "Conflit de version : cette fiche a été modifiée ailleurs.",
          current: liste[position],
          revision: this.revision,
        });
      version = Math.max(actuelle, base ?? 0) + 1;
    }
    const stocke = { ...recu, version_enregistrement: version, op_uuid: op, est_formation: false };
    if (position >= 0) liste[position] = stocke;
    else liste.push(stocke);
    this.accepter(op, { op_uuid: op, type: "upsert", table, record: stocke });
    this.noter(table, stocke.id, false);
    return json(200, { ok: true, record: stocke, revision: this.revision });
  }

  private accepter(op: string, mutation: Record<string, unknown>) {
    this.appliques.add(op);
    this.mutations.push(mutation);
    this.revision++;
  }

  /** What the owner does: a change in its own data raises the revision. */
  modifierCoteMaitre(table: string, fiche: FicheWifi) {
    const liste = (this.tables[table] ??= []);
    const position = liste.findIndex((f) => f.id === fiche.id);
    if (position >= 0) liste[position] = fiche;
    else liste.push(fiche);
    this.revision++;
    this.noter(table, fiche.id, false);
  }

  /** The owner deletes a record (or it became a training record). */
  supprimerCoteMaitre(table: string, id: string) {
    this.tables[table] = (this.tables[table] ?? []).filter((f) => f.id !== id);
    this.revision++;
    this.noter(table, id, true);
  }

  /** Every record held so far counts as unchanged since the current revision. */
  marquerInchange() {
    for (const [table, liste] of Object.entries(this.tables))
      for (const f of liste) this.noter(table, f.id, false);
  }
}
