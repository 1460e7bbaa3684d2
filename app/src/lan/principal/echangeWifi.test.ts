import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { BaseLocale } from "../../records/store/base";
import { enregistrerFiche } from "../../records/store/enregistrer";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import {
  basculerServeurWifi,
  MESSAGE_SERVEUR_ARRETE,
  revoquerAppareil,
  type ContexteActions,
} from "./actionsServeur";
import { EchangeWifi, messageAlerteEchange, type EtatPartageWifi } from "./echangeWifi";
import { HoteFactice } from "./testHoteWifi";
import type { SourcesInstantane } from "./instantane";
import type { MutationWifi, SessionWifi } from "./statutServeur";

const TABLE = "stocks_peintures";
let base: BaseLocale;
let hote: HoteFactice;
let echange: EchangeWifi;
let etats: EtatPartageWifi[];
let contexte: ContexteActions;

const sources: SourcesInstantane = {
  lireStructure: (s) => ({ ...(s as object), relue: true }),
  structureEnMemoire: () => ({ nomOrganisme: "Mon Entreprise" }),
  invitationsEnMemoire: () => [],
};

const upsert = (op: string, id: string, article: string): MutationWifi => ({
  op_uuid: op,
  type: "upsert",
  table: TABLE,
  record: { id, article, op_uuid: op, version_enregistrement: 1 },
  utilisateur: "aline",
});

/** What the host was asked since the last call. */
function appelsDepuis(): string[] {
  const appels = [...hote.appels];
  hote.appels.length = 0;
  return appels;
}

const tables = (i: number) => hote.instantanes[i].tables as Record<string, Array<{ id: string }>>;

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  hote = new HoteFactice();
  etats = [];
  echange = new EchangeWifi({
    pont: hote,
    sources,
    hoteNatif: () => true,
    surEtat: (e) => etats.push(e),
  });
  echange.demarrer();
  contexte = { echange, pont: hote, sources, hoteNatif: true, utilisateur: "patron", port: 47820 };
});
afterEach(async () => {
  echange.fermer();
  await base.delete();
});

describe("échange Wi-Fi du propriétaire", () => {
  it("démarre avec un instantané complet, puis un cycle au repos ne lit que l'état du serveur", async () => {
    await enregistrerFiche(TABLE, { id: "reel", article: "Peinture" }, "patron");
    await enregistrerFiche(TABLE, { id: "essai", article: "Formation" }, "patron", true);
    expect(await basculerServeurWifi(contexte)).toBe(
      "Partage Wi-Fi local actif sur http://192.168.1.10:47820. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.",
    );
    expect(tables(0)[TABLE].map((f) => f.id)).toEqual(["reel"]);
    expect(hote.instantanes[0]).toMatchObject({
      app_nom: "ZOBRIX Vududer Edaravir Oza",
      app_version: "1.0.1",
      identifiant_paquet: "com.zobrix.zuzizir_ivedazez",
      structure: { nomOrganisme: "Mon Entreprise" },
    });
    const audit = await base.journal.where("action").equals("DEMARRAGE_WIFI_LOCAL").first();
    expect(audit).toMatchObject({
      utilisateur: "patron",
      cible: "http://192.168.1.10:47820",
      details: "actif",
    });

    await echange.attendreRepos();
    appelsDepuis();
    for (let i = 0; i < 3; i++) await echange.demanderCycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur", "lireEtatServeur", "lireEtatServeur"]);

    // A save by the owner: the store's notice alone brings the push.
    await enregistrerFiche(TABLE, { id: "neuve", article: "Enduit" }, "patron");
    await echange.attendreRepos();
    expect(appelsDepuis()).toEqual(["lireEtatServeur", "pousserInstantanePartiel"]);
    const ids = tables(1)[TABLE].map((f) => f.id);
    expect(ids.sort()).toEqual(["neuve", "reel"]);
    await echange.demanderCycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur"]);
  });

  it("un changement tiré est stocké, acquitté au tirage suivant, puis renvoyé dans l'instantané", async () => {
    await basculerServeurWifi(contexte);
    await echange.attendreRepos();
    hote.accepter(upsert("op1", "f1", "Rouleau"));
    hote.acquittements.length = 0;
    appelsDepuis();
    await echange.demanderCycle();
    expect(appelsDepuis()).toEqual([
      "lireEtatServeur",
      "tirerMutations",
      "pousserInstantanePartiel",
    ]);
    expect(await base.tableModule(TABLE).get("f1")).toMatchObject({ article: "Rouleau" });
    expect(tables(hote.instantanes.length - 1)[TABLE].map((f) => f.id)).toEqual(["f1"]);
    // The batch is confirmed by the pull that follows, once the store holds it.
    await echange.attendreRepos();
    expect(hote.acquittements).toEqual([0, 1]);
    expect(hote.enAttente).toHaveLength(0);
    appelsDepuis();
    await echange.demanderCycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur"]);
  });

  it("après un échec du stockage, rien n'est poussé tant que la boîte n'est pas vide", async () => {
    await basculerServeurWifi(contexte);
    await echange.attendreRepos();
    let pannes = 1;
    const panne = () => {
      if (pannes-- > 0) throw new Error("disque plein");
    };
    base.tableModule(TABLE).hook("creating", panne);
    hote.accepter(upsert("op1", "f1", "Rouleau"));
    appelsDepuis();
    await echange.demanderCycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur", "tirerMutations"]);
    expect(await base.tableModule(TABLE).get("f1")).toBeUndefined();

    await echange.demanderCycle();
    base.tableModule(TABLE).hook("creating").unsubscribe(panne);
    expect(await base.tableModule(TABLE).get("f1")).toMatchObject({ article: "Rouleau" });
    // Applied first, then the pull that acknowledges, then the push.
    await echange.attendreRepos();
    expect(appelsDepuis().slice(0, 3)).toEqual([
      "lireEtatServeur",
      "tirerMutations",
      "pousserInstantanePartiel",
    ]);
    expect(hote.enAttente).toHaveLength(0);
  });

  it("trois cycles ratés de suite laissent un message durable, levé au premier succès", async () => {
    await basculerServeurWifi(contexte);
    hote.pannes.add("lireEtatServeur");
    await echange.demanderCycle();
    await echange.demanderCycle();
    expect(echange.etat.alerte).toBe("");
    await echange.demanderCycle();
    expect(echange.etat.alerte).toBe(messageAlerteEchange(3, "panne lireEtatServeur"));
    hote.pannes.delete("lireEtatServeur");
    await echange.demanderCycle();
    expect(echange.etat.alerte).toBe("");
    expect(etats.at(-1)?.alerte).toBe("");
  });

  it("l'arrêt tire une dernière fois avant de couper le serveur", async () => {
    await basculerServeurWifi(contexte);
    await echange.demanderCycle();
    await echange.attendreRepos();
    hote.accepter(upsert("op9", "f9", "Bâche"));
    appelsDepuis();
    expect(await basculerServeurWifi(contexte)).toBe(MESSAGE_SERVEUR_ARRETE);
    await echange.attendreRepos();
    const appels = appelsDepuis();
    expect(appels.slice(0, 3)).toEqual(["tirerMutations", "tirerMutations", "arreterServeur"]);
    expect(appels.slice(3).every((a) => a === "lireEtatServeur")).toBe(true);
    expect(await base.tableModule(TABLE).get("f9")).toMatchObject({ article: "Bâche" });
    expect(hote.enAttente).toHaveLength(0);
    expect(echange.etat.statut.actif).toBe(false);
    expect(await base.journal.where("action").equals("ARRET_WIFI_LOCAL").count()).toBe(1);
    // Stopped: a cycle reads the status and does nothing else.
    await echange.demanderCycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur"]);
  });

  it("révoque un appareil : session retirée, audit avec le libellé tel quel et le début du jeton", async () => {
    await basculerServeurWifi(contexte);
    const session: SessionWifi = {
      token: "abcdef0123456789".repeat(4),
      compte_id: "c1",
      identifiant: "aline",
      nom_complet: "Aline",
      role: "operateur",
      device_label: '<img src=x onerror="alert(1)">',
      cree_le_ms: 0,
      derniere_activite_ms: 0,
      expire_le_ms: 0,
      revoquee: false,
    };
    hote.sessions = [session];
    await echange.demanderCycle();
    expect(echange.etat.statut.sessions).toHaveLength(1);
    expect(await revoquerAppareil(contexte, session)).toBe(
      'Appareil « aline (<img src=x onerror="alert(1)">) » déconnecté et révoqué immédiatement.',
    );
    expect(echange.etat.statut.sessions).toEqual([]);
    const audit = await base.journal.where("action").equals("REVOCATION_APPAREIL_WIFI").first();
    expect(audit).toMatchObject({
      cible: 'aline (<img src=x onerror="alert(1)">)',
      details: "abcdef0123",
    });
  });

  it("sans hôte natif, le bouton explique où tourne le serveur", async () => {
    expect(await basculerServeurWifi({ ...contexte, hoteNatif: false })).toMatch(
      /^Le serveur Wi-Fi local intégré s'exécute nativement/,
    );
    expect(hote.appels).toEqual([]);
  });
});
