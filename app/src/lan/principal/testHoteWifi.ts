// Test helper: a LAN server in memory that keeps a pulled batch until it is
// acknowledged, as the host does, and records every call it receives.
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
  instantanes: Array<Record<string, unknown>> = [];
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
