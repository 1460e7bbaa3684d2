// Test helper: a LAN server in memory that keeps a pulled batch until it is
// acknowledged, as the host does, and records every call it receives.
import type { InstantaneWifi } from "./instantane";
import type { ChangementsPartielsWifi } from "./instantanePartiel";
import type { LectureStatut, PontServeurWifi } from "./pontServeurWifi";
import {
  lireResultatTirage,
  statutParDefaut,
  type MutationWifi,
  type ResultatTirage,
  type SessionWifi,
  type StatutServeurWifi,
} from "./statutServeur";

export class HoteFactice implements PontServeurWifi {
  actif = false;
  revision = 0;
  sessions: SessionWifi[] = [];
  /** Accepted changes not yet acknowledged, oldest first. */
  enAttente: MutationWifi[] = [];
  comptesMaj: Record<string, unknown>[] | null = null;
  invitationsMaj: Record<string, unknown>[] | null = null;
  /** Number of the batch handed over last and the changes it carried. */
  private lot = 0;
  private livrees = 0;
  appels: string[] = [];
  /** The `acquitter` argument of each pull. */
  acquittements: number[] = [];
  /** The snapshot held after each push, full or partial. */
  instantanes: Array<Record<string, unknown>> = [];
  /** What each partial push sent. */
  partiels: Array<Record<string, unknown>> = [];
  /** A host that takes only full snapshots. */
  sansPartiel = false;
  /** Calls that fail from now on, by name. */
  pannes = new Set<string>();

  private appel(nom: string) {
    this.appels.push(nom);
    if (this.pannes.has(nom)) throw new Error(`panne ${nom}`);
  }

  private statut(): StatutServeurWifi {
    return {
      ...statutParDefaut(),
      actif: this.actif,
      ip: "192.168.1.10",
      url_base: this.actif ? "http://192.168.1.10:47820" : "",
      sessions: this.sessions,
      revision: this.revision,
    };
  }

  /** A change accepted from a device. */
  accepter(mutation: MutationWifi) {
    this.enAttente.push(mutation);
    this.revision++;
  }

  async demarrerServeur(snapshotJson: string) {
    this.appel("demarrerServeur");
    this.instantanes.push(JSON.parse(snapshotJson));
    this.actif = true;
    this.revision++;
    return this.statut();
  }
  async arreterServeur() {
    this.appel("arreterServeur");
    this.actif = false;
    return { ok: true };
  }
  async lireEtatServeurDetaille(): Promise<LectureStatut> {
    try {
      this.appel("lireEtatServeur");
    } catch (erreur) {
      return { ok: false, erreur: (erreur as Error).message, statut: statutParDefaut() };
    }
    return { ok: true, statut: this.statut() };
  }
  async lireEtatServeur() {
    return (await this.lireEtatServeurDetaille()).statut;
  }
  async pousserInstantane(snapshotJson: string) {
    this.appel("pousserInstantane");
    this.instantanes.push(JSON.parse(snapshotJson));
    this.revision++;
    return { ok: true, revision: this.revision };
  }
  /** Applies the changes to the last snapshot held, as the host does. */
  async pousserInstantanePartiel(changementsJson: string) {
    this.appel("pousserInstantanePartiel");
    if (this.sansPartiel) return undefined;
    const recus = JSON.parse(changementsJson) as ChangementsPartielsWifi;
    this.partiels.push(recus as Record<string, unknown>);
    const tenu = structuredClone(this.instantanes.at(-1)) as unknown as InstantaneWifi;
    if (!tenu) throw new Error("Instantané absent : envoi complet nécessaire.");
    const cle = (t: { table: string; id: string }) => `${t.table}/${t.id}`;
    for (const [table, fiches] of Object.entries(recus.tables ?? {})) {
      const liste = (tenu.tables[table] ??= []);
      for (const fiche of fiches) {
        const i = liste.findIndex((f) => f.id === fiche.id);
        if (i >= 0) liste[i] = fiche;
        else liste.push(fiche);
        tenu.tombstones = tenu.tombstones.filter((t) => cle(t) !== `${table}/${String(fiche.id)}`);
      }
    }
    for (const { table, id } of recus.supprimes ?? []) {
      if (tenu.tables[table]) tenu.tables[table] = tenu.tables[table].filter((f) => f.id !== id);
    }
    for (const t of recus.tombstones ?? []) {
      tenu.tombstones = [...tenu.tombstones.filter((u) => cle(u) !== cle(t)), t];
    }
    if (recus.structure) tenu.structure = recus.structure;
    if (recus.comptes) tenu.comptes = recus.comptes;
    if (recus.invitations) tenu.invitations = recus.invitations;
    this.instantanes.push(tenu as unknown as Record<string, unknown>);
    this.revision++;
    return { ok: true, revision: this.revision };
  }
  async tirerMutations(acquitter = 0): Promise<ResultatTirage> {
    this.appel("tirerMutations");
    this.acquittements.push(acquitter);
    if (acquitter > 0 && acquitter === this.lot) {
      this.enAttente.splice(0, this.livrees);
      this.livrees = 0;
    }
    const plein =
      this.enAttente.length > 0 || this.comptesMaj !== null || this.invitationsMaj !== null;
    if (plein) this.lot++;
    this.livrees = this.enAttente.length;
    const resultat = lireResultatTirage({
      mutations: this.enAttente,
      comptes_maj: this.comptesMaj,
      invitations_maj: this.invitationsMaj,
      sessions: this.sessions,
      revision: this.revision,
      lot: plein ? this.lot : 0,
    });
    this.comptesMaj = null;
    this.invitationsMaj = null;
    return resultat;
  }
  async revoquerSession(token: string) {
    this.appel("revoquerSession");
    this.sessions = this.sessions.filter((s) => s.token !== token);
    return { ok: true };
  }
}

/** The desktop host's command entry point over this fake server (for the root's tests). */
export function invoquerHoteFactice(hote: HoteFactice) {
  return async (commande: string, args: Record<string, unknown>): Promise<string | null> => {
    const json = (v: unknown) => JSON.stringify(v);
    switch (commande) {
      case "etat_serveur_wifi": {
        const lecture = await hote.lireEtatServeurDetaille();
        if (!lecture.ok) throw lecture.erreur;
        return json(lecture.statut);
      }
      case "demarrer_serveur_wifi":
        return json(await hote.demarrerServeur(String(args.snapshotJson)));
      case "arreter_serveur_wifi":
        await hote.arreterServeur();
        return null;
      case "maj_snapshot_wifi":
        return json(await hote.pousserInstantane(String(args.snapshotJson)));
      case "maj_partielle_snapshot_wifi":
        return json(await hote.pousserInstantanePartiel(String(args.changementsJson)));
      case "tirer_mutations_wifi":
        return json(await hote.tirerMutations(Number(args.acquitter ?? 0)));
      case "revoquer_session_wifi":
        await hote.revoquerSession(String(args.token));
        return null;
      default:
        throw `Commande inconnue : ${commande}`;
    }
  };
}
