// The secondary device's client: holds the LAN session, the owner's data as last
// received, the phone's offline queue and its refusals, and is the only path by
// which a change leaves the phone. Sends, replays and refreshes run one at a time
// (one lane), so a refresh never overtakes a change and a replay never runs twice.
import { maintenantIso } from "../../commun/horloge";
import { nouvelUuid } from "../../commun/aleatoire";
import { prendreInstantanePrecharge } from "./prechargement";
import { ecrireJetonWifi, lireJetonWifi } from "./stockageJeton";
import type { StockageFileWifi } from "./stockageFile";
import { appliquerOperations, appliquerPartiel, copierTables, superposerFile } from "./tables";
import {
  envoyerOperation,
  fermerSessionServeur,
  lireInstantane,
  type Recuperer,
  type ReponseEnvoi,
} from "./transport";
import {
  MESSAGE_CONFLIT,
  MESSAGE_EN_ATTENTE,
  MESSAGE_EN_BROUILLON,
  MESSAGE_FILE_IMPOSSIBLE,
  MESSAGE_REFUS_DEFAUT,
  MESSAGE_REVOCATION_RAFRAICHISSEMENT,
  MESSAGE_SESSION_INACTIVE,
  MESSAGE_SESSION_REVOQUEE,
  MESSAGE_STOCKAGE_FILE,
  ORIGINE_CONFLIT_WIFI,
} from "./textes";
import type {
  ChangementWifi,
  CompteWifi,
  EntreeFileWifi,
  FicheWifi,
  OperationWifi,
  RefusWifi,
  TablesWifi,
} from "./types";

/** A version conflict reported by the owner's server, for the conflict dialog. */
export interface ConflitWifi {
  table: string;
  id: string;
  local: FicheWifi;
  distant: FicheWifi;
  source: "wifi";
  origine: string;
  /** The version the member had edited, so that "Reporter" can send the edit again as it was. */
  base_version?: number;
}

/** Where pending conflicts are kept (the shared pending list of the conflict dialog). */
export interface DepotConflits {
  ajouter(conflits: ConflitWifi[]): Promise<boolean>;
}

export interface EtatClientWifi {
  jeton: string;
  compte: CompteWifi | null;
  structure: Record<string, unknown> | null;
  /** The displayed tables: the owner's data with this account's queue laid over it. */
  tables: TablesWifi;
  /** Whether a snapshot with tables has been received in this session. */
  tablesRecues: boolean;
  file: readonly EntreeFileWifi[];
  refus: readonly RefusWifi[];
  enLigne: boolean;
  /** Message of the join page after the session closed. */
  messageRejoindre: string;
  /** Last storage or replay problem, shown in the banner. */
  alerte: string;
}

export interface ResultatMutationWifi {
  ok: boolean;
  message: string;
  record?: FicheWifi;
  horsLigne?: boolean;
  conflit?: boolean;
}

export interface DependancesClient {
  recuperer: Recuperer;
  stockage: StockageFileWifi;
  conflits: DepotConflits;
}

type IssueReprise = "reprise" | "aucune" | "refusee" | "injoignable";

/** Acknowledged entries leave the stored queue in batches of this size (and at the end). */
const LOT_ACQUITTEMENT = 25;

/** Queued changes on their way to the server at once during a replay. */
const EN_VOL = 4;

/** One key per record: two changes of the same record are never on their way together. */
function cleFiche(operation: OperationWifi): string {
  const id = operation.type === "delete" ? operation.id : operation.record?.id;
  return `${operation.table}\u0000${typeof id === "string" ? id : ""}`;
}

const idFiche = (fiche: FicheWifi | undefined): string =>
  fiche && typeof fiche.id === "string" ? fiche.id : "";

const versionDe = (fiche: FicheWifi | undefined): number => {
  const v = fiche?.version_enregistrement;
  return typeof v === "number" && Number.isInteger(v) && v >= 0 ? v : 1;
};

/** What a device without an open session holds. */
const SANS_SESSION = {
  jeton: "",
  compte: null,
  structure: null,
  tables: {},
  tablesRecues: false,
  file: [],
  refus: [],
  alerte: "",
} as const satisfies Partial<EtatClientWifi>;

export class ClientWifiSecondaire {
  private etatCourant: EtatClientWifi = { ...SANS_SESSION, enLigne: true, messageRejoindre: "" };
  private tablesServeur: TablesWifi = {};
  private revision: number | undefined;
  private ecouteurs = new Set<() => void>();
  private voie: Promise<unknown> = Promise.resolve();
  private rejeuEnCours = false;
  private repriseEnCours: Promise<IssueReprise> | null = null;

  constructor(private readonly d: DependancesClient) {}

  etat(): EtatClientWifi {
    return this.etatCourant;
  }

  /** Settles once every send, replay and refresh asked so far has finished. */
  auRepos(): Promise<void> {
    return this.voie.then(() => undefined);
  }

  ecouter(ecouteur: () => void): () => void {
    this.ecouteurs.add(ecouteur);
    return () => this.ecouteurs.delete(ecouteur);
  }

  private changer(partiel: Partial<EtatClientWifi>): void {
    this.etatCourant = { ...this.etatCourant, ...partiel };
    for (const ecouteur of this.ecouteurs) ecouteur();
  }

  /** Runs `tache` after every earlier send, replay and refresh has finished. */
  private dansLaVoie<T>(tache: () => Promise<T>): Promise<T> {
    const suite = this.voie.then(tache, tache);
    this.voie = suite.catch(() => undefined);
    return suite;
  }

  private recalculerTables(): void {
    const enAttente = this.etatCourant.file.map((e) => e.operation);
    this.changer({ tables: superposerFile(this.tablesServeur, enAttente) });
  }

  private async relireFile(): Promise<boolean> {
    const compte = this.etatCourant.compte;
    if (!compte) return true;
    try {
      const [file, refus] = await Promise.all([
        this.d.stockage.lireFile(compte.id),
        this.d.stockage.lireRefus(compte.id),
      ]);
      this.changer({ file, refus });
      this.recalculerTables();
      return true;
    } catch {
      this.changer({ alerte: MESSAGE_STOCKAGE_FILE });
      return false;
    }
  }

  // --- Session ---------------------------------------------------------------------

  /** Adopts the answer of an accepted log-in (its token is already stored). */
  async adopterConnexion(reponse: {
    token: string;
    compte: CompteWifi;
    structure?: unknown;
  }): Promise<void> {
    this.tablesServeur = {};
    this.revision = undefined;
    this.changer({
      jeton: reponse.token,
      compte: reponse.compte,
      structure: objetOuNull(reponse.structure),
      tables: {},
      tablesRecues: false,
      enLigne: true,
      messageRejoindre: "",
      alerte: "",
    });
    await this.relireFile();
    await this.rafraichir();
  }

  /**
   * Start with a stored token: resumes the session when the server still knows it.
   * Only a refusal (401/403) forgets the token; on a network failure it is kept and
   * the answer says "unreachable", so that the caller can try again.
   */
  reprendre(): Promise<IssueReprise> {
    // A first snapshot may take longer than the caller's retry period: a retry meanwhile
    // waits for the attempt under way instead of fetching everything a second time.
    if (!this.repriseEnCours)
      this.repriseEnCours = this.reprendreMaintenant().finally(() => (this.repriseEnCours = null));
    return this.repriseEnCours;
  }

  private async reprendreMaintenant(): Promise<IssueReprise> {
    const jeton = lireJetonWifi();
    if (!jeton) return "aucune";
    const reponse = await (prendreInstantanePrecharge(jeton) ??
      lireInstantane(this.d.recuperer, jeton));
    if (!reponse.ok) {
      if (reponse.revoque) {
        ecrireJetonWifi("");
        this.changer({ messageRejoindre: reponse.erreur });
        return "refusee";
      }
      return "injoignable";
    }
    if (reponse.inchange || !reponse.compte) return "injoignable";
    this.changer({ jeton, compte: reponse.compte, messageRejoindre: "", enLigne: true });
    this.adopterInstantane(reponse);
    await this.relireFile();
    // The owner answers again: changes left waiting go now, not at the next 4-second step.
    if (this.reste(false).length > 0) void this.rejouer();
    return "reprise";
  }

  /** Forgets the session (token, account, data); the stored queue stays for the next log-in. */
  fermerSession(message: string): void {
    ecrireJetonWifi("");
    this.tablesServeur = {};
    this.revision = undefined;
    this.changer({ ...SANS_SESSION, messageRejoindre: message });
  }

  /** Manual log-out and idle close: tells the server, then forgets the session. */
  async deconnecter(message: string): Promise<void> {
    const jeton = this.etatCourant.jeton || lireJetonWifi();
    ecrireJetonWifi("");
    this.fermerSession(message);
    await fermerSessionServeur(this.d.recuperer, jeton);
  }

  // --- Refresh ---------------------------------------------------------------------

  /**
   * Adopts a full snapshot or a partial one (the records changed since the revision held).
   * A partial answer is applied whole or not at all: one that does not have the expected
   * shape leaves the held data and revision as they were, and the next refresh asks again.
   */
  private adopterInstantane(reponse: {
    revision: number;
    partiel?: boolean;
    structure?: unknown;
    compte?: CompteWifi;
    tables?: unknown;
    supprimes?: unknown;
  }): void {
    const partiel: Partial<EtatClientWifi> = { enLigne: true };
    if (reponse.partiel === true) {
      if (!this.etatCourant.tablesRecues) return;
      const tables = appliquerPartiel(this.tablesServeur, reponse);
      if (!tables) return;
      this.tablesServeur = tables;
      this.revision = reponse.revision;
    } else if (reponse.tables && typeof reponse.tables === "object") {
      this.tablesServeur = copierTables(reponse.tables);
      this.revision = reponse.revision;
      partiel.tablesRecues = true;
    }
    const structure = objetOuNull(reponse.structure);
    if (structure) partiel.structure = structure;
    if (reponse.compte && typeof reponse.compte === "object") partiel.compte = reponse.compte;
    this.changer(partiel);
    this.recalculerTables();
  }

  /** Fetches the snapshot (or "unchanged") and rebuilds the displayed data. */
  rafraichir(): Promise<void> {
    return this.dansLaVoie(() => this.rafraichirMaintenant());
  }

  private async rafraichirMaintenant(): Promise<void> {
    const jeton = this.etatCourant.jeton;
    if (!jeton || !this.etatCourant.compte) return;
    const connue = this.etatCourant.tablesRecues ? this.revision : undefined;
    const reponse = await lireInstantane(this.d.recuperer, jeton, connue);
    if (jeton !== this.etatCourant.jeton) return; // the session changed meanwhile
    if (!reponse.ok) {
      if (reponse.revoque)
        this.fermerSession(reponse.erreur || MESSAGE_REVOCATION_RAFRAICHISSEMENT);
      else this.changer({ enLigne: false });
      return;
    }
    if (reponse.inchange) {
      if (!this.etatCourant.enLigne) this.changer({ enLigne: true });
      return;
    }
    this.adopterInstantane(reponse);
  }

  // --- Changes ---------------------------------------------------------------------

  private operationDe(changement: ChangementWifi): OperationWifi {
    const operation: OperationWifi = {
      op_uuid: nouvelUuid(),
      type: changement.type,
      table: changement.table,
      cree_le: maintenantIso(),
    };
    if (changement.type === "delete") operation.id = changement.id;
    else {
      operation.record = { ...changement.record, op_uuid: operation.op_uuid };
      if (changement.base_version !== undefined) operation.base_version = changement.base_version;
    }
    return operation;
  }

  /** The write path of the module screens on a secondary device. */
  envoyerMutation(changement: ChangementWifi): Promise<ResultatMutationWifi> {
    if (!this.etatCourant.jeton || !this.etatCourant.compte)
      return Promise.resolve({ ok: false, message: MESSAGE_SESSION_INACTIVE });
    const operation = this.operationDe(changement);
    // A change never overtakes the queue: while a replay runs it joins the queue at once.
    if (this.rejeuEnCours) return this.mettreEnFile(operation, true);
    return this.dansLaVoie(async () => {
      if (this.etatCourant.file.length > 0) return this.mettreEnFile(operation, true);
      return this.envoyerDirect(operation);
    });
  }

  /** Queues a change (behind the queue, or because the network is away) and shows it. */
  private async mettreEnFile(
    operation: OperationWifi,
    relancer: boolean,
  ): Promise<ResultatMutationWifi> {
    const compte = this.etatCourant.compte;
    if (!compte) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    try {
      await this.d.stockage.ajouter({
        op_uuid: operation.op_uuid,
        compte_id: compte.id,
        identifiant: compte.identifiant,
        operation,
      });
    } catch {
      return { ok: false, message: MESSAGE_FILE_IMPOSSIBLE };
    }
    await this.relireFile();
    if (relancer && this.etatCourant.enLigne) void this.rejouer();
    const message = this.etatCourant.enLigne ? MESSAGE_EN_ATTENTE : MESSAGE_EN_BROUILLON;
    return { ok: true, horsLigne: true, record: operation.record, message };
  }

  private async envoyerDirect(operation: OperationWifi): Promise<ResultatMutationWifi> {
    const jeton = this.etatCourant.jeton;
    const reponse = await envoyerOperation(this.d.recuperer, jeton, operation);
    if (reponse.ok) {
      this.appliquerAccepte(operation, reponse);
      return { ok: true, message: "", record: reponse.record ?? operation.record };
    }
    if ("revoque" in reponse) {
      const message = reponse.erreur || MESSAGE_SESSION_REVOQUEE;
      this.fermerSession(message);
      return { ok: false, message };
    }
    if ("horsLigne" in reponse) {
      this.changer({ enLigne: false });
      return this.mettreEnFile(operation, false);
    }
    if ("conflit" in reponse) {
      if (operation.type === "upsert" && reponse.current) {
        const garde = await this.d.conflits.ajouter([conflitDe(operation, reponse.current)]);
        return {
          ok: false,
          conflit: true,
          message: garde ? MESSAGE_CONFLIT : `${MESSAGE_CONFLIT} ${MESSAGE_STOCKAGE_FILE}`,
        };
      }
      return { ok: false, message: reponse.erreur };
    }
    return { ok: false, message: reponse.erreur || MESSAGE_REFUS_DEFAUT };
  }

  /**
   * An accepted change is applied to the held data; no full snapshot is fetched for it.
   * A replay rebuilds the displayed tables once per batch (`afficher` false) rather than
   * once per change.
   */
  private appliquerAccepte(
    operation: OperationWifi,
    reponse: Extract<ReponseEnvoi, { ok: true }>,
    afficher = true,
  ): void {
    if (!reponse.idempotent) {
      const record = operation.type === "upsert" ? (reponse.record ?? operation.record) : undefined;
      this.tablesServeur = appliquerOperations(
        this.tablesServeur,
        [{ ...operation, record }],
        false,
      );
      // Still current only when this change was the one step between the two revisions.
      if (this.revision !== undefined && reponse.revision === this.revision + 1)
        this.revision = reponse.revision;
    }
    if (!this.etatCourant.enLigne) this.changer({ enLigne: true });
    if (afficher) this.recalculerTables();
  }

  // --- Replay ----------------------------------------------------------------------

  /**
   * Sends this account's queue in order. Entries leave the stored queue only once the
   * server answered them (accepted, repeat, refusal kept aside, conflict kept aside);
   * a network failure stops the replay and keeps that entry and all after it.
   * `manuel` also sends the entries put back by "Reporter".
   */
  rejouer(manuel = false): Promise<void> {
    return this.dansLaVoie(async () => {
      this.rejeuEnCours = true;
      try {
        await this.rejouerMaintenant(manuel);
      } finally {
        this.rejeuEnCours = false;
      }
    });
  }

  private reste(manuel: boolean): readonly EntreeFileWifi[] {
    return this.etatCourant.file.filter((e) => manuel || !e.differe);
  }

  private async rejouerMaintenant(manuel: boolean): Promise<void> {
    const compte = this.etatCourant.compte;
    const jeton = this.etatCourant.jeton;
    if (!compte || !jeton) return;
    if (!(await this.relireFile())) return;
    const aEnvoyer = this.reste(manuel);
    if (aEnvoyer.length === 0) return;
    let acquittes: number[] = [];
    let interrompu = false;
    const vider = async () => {
      if (acquittes.length === 0) return;
      const lot = acquittes;
      acquittes = [];
      try {
        await this.d.stockage.retirer(lot);
      } catch {
        // Left in the queue: sent again later, the server answers a repeat as done.
        this.changer({ alerte: MESSAGE_STOCKAGE_FILE });
      }
    };
    // Once the server has accepted one, a few changes travel at once (the server writes its
    // state once for all those that arrived together), but never two of the same record;
    // answers are handled in queue order.
    const envois: Promise<ReponseEnvoi>[] = [];
    const enVol = new Set<string>();
    let arret = false;
    let fenetre = 1;
    const lancer = (suivant: number) => {
      while (!arret && envois.length < aEnvoyer.length && envois.length - suivant < fenetre) {
        const entree = aEnvoyer[envois.length];
        const cle = cleFiche(entree.operation);
        if (enVol.has(cle)) break;
        enVol.add(cle);
        envois.push(
          envoyerOperation(this.d.recuperer, jeton, entree.operation, entree.force === true),
        );
      }
    };
    for (let k = 0; k < aEnvoyer.length; k++) {
      lancer(k);
      if (k >= envois.length) break;
      const entree = aEnvoyer[k];
      const seq = entree.seq;
      const operation = entree.operation;
      const reponse = await envois[k];
      enVol.delete(cleFiche(operation));
      if (reponse.ok) {
        this.appliquerAccepte(operation, reponse, false);
        if (seq !== undefined) acquittes.push(seq);
        fenetre = EN_VOL;
      } else if ("revoque" in reponse) {
        await vider();
        this.fermerSession(reponse.erreur || "Session révoquée ou expirée.");
        return;
      } else if ("horsLigne" in reponse) {
        // Kept; changes already on their way are still answered below, none is started.
        this.changer({ enLigne: false });
        interrompu = true;
        arret = true;
      } else if ("conflit" in reponse && operation.type === "upsert" && reponse.current) {
        // Leaves the queue only once the conflict is kept for the dialog.
        if (await this.d.conflits.ajouter([conflitDe(operation, reponse.current)])) {
          if (seq !== undefined) acquittes.push(seq);
        } else this.changer({ alerte: MESSAGE_STOCKAGE_FILE });
      } else if (seq !== undefined) {
        await vider();
        const refus: RefusWifi = {
          compte_id: compte.id,
          operation,
          statut: "statut" in reponse ? reponse.statut : 409,
          erreur: reponse.erreur || MESSAGE_REFUS_DEFAUT,
          refuse_le: maintenantIso(),
        };
        try {
          await this.d.stockage.refuser(seq, refus);
        } catch {
          this.changer({ alerte: MESSAGE_STOCKAGE_FILE });
        }
      }
      if (acquittes.length >= LOT_ACQUITTEMENT) {
        await vider();
        await this.relireFile();
      }
    }
    await vider();
    await this.relireFile();
    if (!interrompu && this.etatCourant.jeton === jeton) await this.rafraichirMaintenant();
  }

  /** One 4-second step: replay when something waits, else refresh. "Synchroniser" is manual. */
  cycle(manuel = false): Promise<void> {
    if (!this.etatCourant.jeton || !this.etatCourant.compte) return Promise.resolve();
    return this.reste(manuel).length > 0 ? this.rejouer(manuel) : this.rafraichir();
  }

  // --- Conflicts and refusals ------------------------------------------------------

  /**
   * Settles a LAN conflict: "local" sends the member's version over the owner's one;
   * either way the queued changes of that record leave the queue, then the data is
   * refreshed. Offline, the forced version waits in the queue.
   */
  resoudreConflit(conflit: ConflitWifi, choix: "local" | "distant"): Promise<ResultatMutationWifi> {
    return this.dansLaVoie(async () => {
      const compte = this.etatCourant.compte;
      const jeton = this.etatCourant.jeton;
      if (!compte || !jeton) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
      try {
        await this.d.stockage.retirerFiche(compte.id, conflit.table, conflit.id);
      } catch {
        return { ok: false, message: MESSAGE_STOCKAGE_FILE };
      }
      let resultat: ResultatMutationWifi = { ok: true, message: "" };
      if (choix === "local") {
        const operation: OperationWifi = {
          op_uuid: nouvelUuid(),
          type: "upsert",
          table: conflit.table,
          record: conflit.local,
          base_version: versionDe(conflit.distant),
          cree_le: maintenantIso(),
        };
        const reponse = await envoyerOperation(this.d.recuperer, jeton, operation, true);
        if (reponse.ok) this.appliquerAccepte(operation, reponse);
        else if ("horsLigne" in reponse) {
          try {
            await this.d.stockage.ajouter({
              op_uuid: operation.op_uuid,
              compte_id: compte.id,
              identifiant: compte.identifiant,
              operation,
              force: true,
            });
            resultat = { ok: true, horsLigne: true, message: MESSAGE_EN_BROUILLON };
          } catch {
            return { ok: false, message: MESSAGE_FILE_IMPOSSIBLE };
          }
        } else if ("revoque" in reponse) {
          this.fermerSession(reponse.erreur || MESSAGE_SESSION_REVOQUEE);
          return { ok: false, message: reponse.erreur };
        } else return { ok: false, message: reponse.erreur || MESSAGE_REFUS_DEFAUT };
      }
      await this.relireFile();
      await this.rafraichirMaintenant();
      return resultat;
    });
  }

  /**
   * "Reporter": the member's versions go back into the queue instead of being dropped.
   * They wait there (counted as pending) and are sent again by "Synchroniser" only,
   * so the dialog does not come back every four seconds.
   */
  async reporterConflits(conflits: readonly ConflitWifi[]): Promise<ResultatMutationWifi> {
    const compte = this.etatCourant.compte;
    if (!compte) return { ok: false, message: MESSAGE_SESSION_INACTIVE };
    try {
      for (const conflit of conflits) {
        // Sent again on the version it was made on, it meets the owner's version again
        // (a new conflict) instead of silently replacing it.
        const base = conflit.base_version ?? versionDe(conflit.distant) - 1;
        const operation: OperationWifi = {
          op_uuid: nouvelUuid(),
          type: "upsert",
          table: conflit.table,
          record: conflit.local,
          base_version: base,
          cree_le: maintenantIso(),
        };
        await this.d.stockage.ajouter({
          op_uuid: operation.op_uuid,
          compte_id: compte.id,
          identifiant: compte.identifiant,
          operation,
          differe: true,
        });
      }
    } catch {
      return { ok: false, message: MESSAGE_FILE_IMPOSSIBLE };
    }
    await this.relireFile();
    return { ok: true, message: "" };
  }

  async oublierRefus(seq: number): Promise<void> {
    try {
      await this.d.stockage.retirerRefus(seq);
    } catch {
      this.changer({ alerte: MESSAGE_STOCKAGE_FILE });
    }
    await this.relireFile();
  }
}

function conflitDe(operation: OperationWifi, current: FicheWifi): ConflitWifi {
  const local = operation.record ?? {};
  return {
    table: operation.table,
    id: idFiche(local) || idFiche(current),
    local,
    distant: current,
    source: "wifi",
    origine: ORIGINE_CONFLIT_WIFI,
    ...(operation.base_version !== undefined ? { base_version: operation.base_version } : {}),
  };
}

function objetOuNull(valeur: unknown): Record<string, unknown> | null {
  return valeur && typeof valeur === "object" && !Array.isArray(valeur)
    ? (valeur as Record<string, unknown>)
    : null;
}
