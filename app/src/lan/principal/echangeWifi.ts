// The owner's exchange with its LAN server. Every host call goes through one
// serialised queue. A cycle reads the server status; it pulls only when the server
// moved (revision, sessions), a batch waits for its acknowledgement, or 15 s went
// by; it pushes only when the store changed or a pull brought something: the records
// the store's notices named (a partial push), or the whole snapshot at the start,
// every 10 minutes and after any failure. An idle cycle reads nothing but the status.
import { maintenantMs } from "../../commun/horloge";
import { annoncerConflits } from "../../documents/synchronisation/conflitsEnAttente";
import { signalerDonneesModifiees } from "../../records/store/notifications";
import {
  appliquerBoite,
  compterEntreesBoite,
  deposerTirage,
  lireLotAAcquitter,
  type BilanApplication,
} from "./boiteReception";
import {
  ajouterChangements,
  aucunChangement,
  changementsHorsFiches,
  estVide,
  type ChangementsLocaux,
} from "./changementsLocaux";
import { ecouterChangementsInstantane } from "./ecouteStockage";
import { lireInstantane, type SourcesInstantane, type VersionsPoussees } from "./instantane";
import {
  empreintesTombstones,
  lireChangementsPartiels,
  type TombstonesPoussees,
} from "./instantanePartiel";
import type { PontServeurWifi } from "./pontServeurWifi";
import {
  statutParDefaut,
  tirageNonVide,
  type SessionWifi,
  type StatutServeurWifi,
} from "./statutServeur";

export const PERIODE_ECHANGE_MS = 2000;
/** Longest wait between two pulls, for invitation changes that move no revision. */
export const TIRAGE_AU_MOINS_MS = 15_000;
/** Full push, for a store change whose notice was missed. */
export const POUSSEE_AU_MOINS_MS = 600_000;
/** Failed cycles in a row before the lasting message. */
export const ECHECS_AVANT_ALERTE = 3;

export interface EtatPartageWifi {
  statut: StatutServeurWifi;
  /** Lasting French message after three failed cycles in a row; empty otherwise. */
  alerte: string;
}

export function messageAlerteEchange(echecs: number, erreur: string): string {
  return `Échange Wi-Fi interrompu : ${echecs} tentatives de suite ont échoué (${erreur}). Les modifications des collaborateurs sont gardées et seront reprises au prochain échange réussi.`;
}

export function texteErreur(erreur: unknown): string {
  if (erreur instanceof Error) return erreur.message;
  return typeof erreur === "string" ? erreur : String(erreur);
}

export interface OptionsEchange {
  pont: PontServeurWifi;
  sources: SourcesInstantane;
  /** True when a native host is present; without one nothing is exchanged. */
  hoteNatif: () => boolean;
  surEtat: (etat: EtatPartageWifi) => void;
  /** After pulled changes were stored (recount, accounts, invitations). */
  surApplication?: (bilan: BilanApplication) => void;
  /** Store change notices; the store's own by default. */
  ecouterStockage?: (rappel: (changements: ChangementsLocaux) => void) => () => void;
}

const cleSessions = (sessions: readonly SessionWifi[]) =>
  sessions
    .map((s) => s.token)
    .sort()
    .join(",");

export class EchangeWifi {
  private statut: StatutServeurWifi = statutParDefaut();
  private alerte = "";
  private file: Promise<unknown> = Promise.resolve();
  private cycleEnFile = false;
  private aPousser = true;
  /** Written since the last push; the next one sends them. */
  private enAttente = aucunChangement();
  /** The next push sends the whole snapshot (start, failure, unknown changes). */
  private completDu = true;
  private versions: VersionsPoussees | undefined;
  private tombstonesPoussees: TombstonesPoussees | undefined;
  private revisionConnue = -1;
  private sessionsConnues = "";
  private dernierTirage = 0;
  private dernierePousseeComplete = 0;
  private echecs = 0;
  private boiteNonVide: boolean | undefined;
  private lotAAcquitter: number | undefined;
  private minuterie: ReturnType<typeof setInterval> | undefined;
  private desabonner: (() => void) | undefined;
  private dernierPublie = "";

  constructor(private readonly options: OptionsEchange) {}

  get etat(): EtatPartageWifi {
    return { statut: this.statut, alerte: this.alerte };
  }

  /** Starts listening to the store and, when the server runs, the 2-second cycle. */
  demarrer(statutInitial?: StatutServeurWifi): void {
    if (!this.desabonner) {
      const ecouter = this.options.ecouterStockage ?? ecouterChangementsInstantane;
      this.desabonner = ecouter((changements) => this.signalerChangement(changements));
    }
    if (statutInitial) this.adopterStatut(statutInitial);
    // A server already running: the first exchange (push, then pull) at once.
    if (statutInitial?.actif) void this.demanderCycle();
  }

  /** Stops the timer and the store notices (the page goes away). */
  fermer(): void {
    this.desabonner?.();
    this.desabonner = undefined;
    this.couperMinuterie();
  }

  /**
   * A change the snapshot carries: push it with the next cycle. Without details, the
   * parts kept in memory too (organisation, accounts, invitations) are sent again.
   */
  signalerChangement(changements: ChangementsLocaux = changementsHorsFiches()): void {
    // Kept while the server is off too: a start may be reading the store right now.
    ajouterChangements(this.enAttente, changements);
    if (!this.statut.actif) return;
    this.aPousser = true;
    void this.demanderCycle();
  }

  /** Queues one cycle unless one is already waiting in the queue. */
  demanderCycle(): Promise<void> {
    if (this.cycleEnFile) return this.file.then(() => undefined);
    this.cycleEnFile = true;
    return this.enFile(() => this.cycle());
  }

  /** Runs `tache` after everything queued before it; its outcome is the caller's. */
  enFile<T>(tache: () => Promise<T>): Promise<T> {
    const resultat = this.file.then(tache, tache);
    this.file = resultat.catch(() => undefined);
    return resultat;
  }

  /** Resolves once nothing is queued any more (tests, and a clean page exit). */
  async attendreRepos(): Promise<void> {
    let fin: Promise<unknown>;
    do {
      fin = this.file;
      await fin;
    } while (fin !== this.file);
  }

  /** Takes a status read from the host or returned by a start; runs the timer while active. */
  adopterStatut(statut: StatutServeurWifi): void {
    const etaitActif = this.statut.actif;
    this.statut = statut;
    if (statut.actif && !this.minuterie) {
      this.minuterie = setInterval(() => void this.demanderCycle(), PERIODE_ECHANGE_MS);
    }
    if (!statut.actif) {
      this.couperMinuterie();
      if (etaitActif) this.oublierServeur();
    }
    this.publier();
  }

  /** The server's copy is gone (stopped): the next start pushes and pulls afresh. */
  oublierServeur(): void {
    this.versions = undefined;
    this.tombstonesPoussees = undefined;
    this.completDu = true;
    this.enAttente = aucunChangement();
    this.revisionConnue = -1;
    this.sessionsConnues = "";
    this.aPousser = true;
    this.echecs = 0;
    this.alerte = "";
  }

  /**
   * Reads the whole snapshot and hands it to `envoyer` (the start, or the cycle's
   * push). What was written before the read is then held by the server; on failure
   * it stays waiting and the next push is a full one again.
   */
  async pousserComplet<T>(envoyer: (snapshotJson: string) => Promise<T>): Promise<T> {
    const pris = this.enAttente;
    this.enAttente = aucunChangement();
    try {
      const { instantane, versions } = await lireInstantane(this.options.sources);
      const resultat = await envoyer(JSON.stringify(instantane));
      this.versions = versions;
      this.tombstonesPoussees = empreintesTombstones(instantane.tombstones);
      this.dernierePousseeComplete = maintenantMs();
      this.completDu = false;
      this.aPousser = !estVide(this.enAttente);
      return resultat;
    } catch (erreur) {
      ajouterChangements(this.enAttente, pris);
      this.completDu = true;
      this.aPousser = true;
      throw erreur;
    }
  }

  retirerSession(token: string): void {
    this.statut = {
      ...this.statut,
      sessions: this.statut.sessions.filter((s) => s.token !== token),
    };
    this.publier();
  }

  /** Tells the page only what changed: an idle cycle re-renders nothing. */
  private publier(): void {
    const etat = this.etat;
    const cle = JSON.stringify(etat);
    if (cle === this.dernierPublie) return;
    this.dernierPublie = cle;
    this.options.surEtat(etat);
  }

  private couperMinuterie(): void {
    if (this.minuterie) clearInterval(this.minuterie);
    this.minuterie = undefined;
  }

  private async cycle(): Promise<void> {
    this.cycleEnFile = false;
    if (!this.options.hoteNatif()) return;
    try {
      await this.etapesCycle();
      if (this.echecs > 0 || this.alerte) {
        this.echecs = 0;
        this.alerte = "";
        this.publier();
      }
    } catch (erreur) {
      this.echecs++;
      if (this.echecs >= ECHECS_AVANT_ALERTE) {
        this.alerte = messageAlerteEchange(this.echecs, texteErreur(erreur));
        this.publier();
      }
    }
  }

  private async etapesCycle(): Promise<void> {
    const lecture = await this.options.pont.lireEtatServeurDetaille();
    if (!lecture.ok) throw new Error(lecture.erreur);
    this.adopterStatut(lecture.statut);
    if (!lecture.statut.actif) return;

    this.boiteNonVide ??= (await compterEntreesBoite()) > 0;
    if (this.boiteNonVide) await this.appliquer();
    // A page loaded while the server ran knows nothing of the server's copy yet.
    if (this.versions === undefined) await this.pousser();
    if (this.faudraitTirer(lecture.statut)) await this.tirer();
    const attente = maintenantMs() - this.dernierePousseeComplete;
    if (attente >= POUSSEE_AU_MOINS_MS) this.completDu = true;
    if (this.aPousser || this.completDu) await this.pousser();
  }

  private faudraitTirer(statut: StatutServeurWifi): boolean {
    return (
      (this.lotAAcquitter ?? 0) > 0 ||
      statut.revision !== this.revisionConnue ||
      cleSessions(statut.sessions) !== this.sessionsConnues ||
      maintenantMs() - this.dernierTirage >= TIRAGE_AU_MOINS_MS
    );
  }

  /**
   * One pull: acknowledges the previous batch, writes this one to the inbox, then
   * applies it. Resolves with whether the host handed over anything.
   */
  async tirer(): Promise<boolean> {
    this.lotAAcquitter ??= await lireLotAAcquitter();
    const tirage = await this.options.pont.tirerMutations(this.lotAAcquitter);
    this.dernierTirage = maintenantMs();
    this.revisionConnue = tirage.revision;
    this.sessionsConnues = cleSessions(tirage.sessions);
    this.statut = { ...this.statut, sessions: tirage.sessions, revision: tirage.revision };
    this.publier();
    const ajoutees = await deposerTirage(tirage);
    this.lotAAcquitter = tirageNonVide(tirage) ? tirage.lot : 0;
    if (ajoutees > 0) {
      this.boiteNonVide = true;
      await this.appliquer();
    }
    return tirageNonVide(tirage);
  }

  /** Applies the inbox; throws the store's failure once what could be stored is. */
  async appliquer(): Promise<void> {
    const bilan = await appliquerBoite({
      versionPoussee: (table, id) => this.versions?.get(table)?.get(id),
      invitationsEnMemoire: () => this.options.sources.invitationsEnMemoire(),
    });
    for (const fiche of bilan.fiches) {
      const versions = this.versions?.get(fiche.table);
      // The server holds this content already: it is no owner edit waiting to go.
      if (fiche.version === undefined) versions?.delete(fiche.id);
      else versions?.set(fiche.id, fiche.version);
    }
    this.boiteNonVide = bilan.restantes > 0;
    if (bilan.conflitsEnAttente) annoncerConflits(bilan.conflitsEnAttente);
    // Open screens reload the records written behind their back.
    if (bilan.fiches.length > 0) signalerDonneesModifiees();
    if (bilan.fiches.length > 0 || bilan.comptesModifies || bilan.invitations) {
      this.aPousser = true;
      this.options.surApplication?.(bilan);
    }
    if (bilan.erreur !== undefined) throw bilan.erreur;
  }

  /** Pushes what changed (or everything); never while the inbox still holds changes. */
  private async pousser(): Promise<void> {
    if (this.boiteNonVide) return;
    this.aPousser = false;
    const complet =
      this.completDu ||
      this.enAttente.complet ||
      this.versions === undefined ||
      this.tombstonesPoussees === undefined;
    if (complet) {
      await this.pousserComplet(async (snapshotJson) => {
        const reponse = await this.options.pont.pousserInstantane(snapshotJson);
        if (!reponse.ok) throw new Error("le serveur Wi-Fi local a refusé l'instantané");
        this.suivreRevision(reponse.revision);
      });
    } else if (!estVide(this.enAttente)) {
      await this.pousserPartiel();
    }
  }

  /** Sends the records written since the last push; any failure makes the next push full. */
  private async pousserPartiel(): Promise<void> {
    const pris = this.enAttente;
    this.enAttente = aucunChangement();
    try {
      const lu = await lireChangementsPartiels(
        pris,
        this.options.sources,
        this.tombstonesPoussees ?? new Map(),
      );
      if (lu.vide) return;
      const reponse = await this.options.pont.pousserInstantanePartiel(
        JSON.stringify(lu.changements),
      );
      if (reponse === undefined) {
        // A host that takes only full snapshots.
        ajouterChangements(this.enAttente, pris);
        this.completDu = true;
        return await this.pousser();
      }
      if (!reponse.ok) throw new Error("le serveur Wi-Fi local a refusé les changements");
      for (const { table, id, version } of lu.versions) {
        if (!this.versions?.has(table)) this.versions?.set(table, new Map());
        const versions = this.versions?.get(table);
        if (version === undefined) versions?.delete(id);
        else versions?.set(id, version);
      }
      this.tombstonesPoussees = lu.tombstones;
      this.suivreRevision(reponse.revision);
    } catch (erreur) {
      ajouterChangements(this.enAttente, pris);
      this.completDu = true;
      this.aPousser = true;
      throw erreur;
    }
  }

  /** A revision that moved by more than this push means a change came meanwhile. */
  private suivreRevision(revision: number): void {
    if (revision === this.revisionConnue + 1) this.revisionConnue = revision;
  }

  /** The last pulls before the server stops: up to three, until one brings nothing. */
  async vidanger(): Promise<void> {
    for (let i = 0; i < 3; i++) {
      if (!(await this.tirer())) return;
    }
  }
}
