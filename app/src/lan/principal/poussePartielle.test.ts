import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import type { BaseLocale } from "../../records/store/base";
import { enregistrerFiche } from "../../records/store/enregistrer";
import { supprimerFiches } from "../../records/store/supprimer";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { basculerServeurWifi, type ContexteActions } from "./actionsServeur";
import { EchangeWifi, POUSSEE_AU_MOINS_MS } from "./echangeWifi";
import { lireInstantane, type SourcesInstantane } from "./instantane";
import { HoteFactice } from "./testHoteWifi";

const TABLE = "stocks_peintures";
const AUTRE = "caisse_peinture";
let base: BaseLocale;
let hote: HoteFactice;
let echange: EchangeWifi;
let contexte: ContexteActions;
let instant = 1_800_000_000_000;
let remettreHorloge: () => void;

const sources: SourcesInstantane = {
  lireStructure: (s) => s as object,
  structureEnMemoire: () => ({ nomOrganisme: "Mon Entreprise" }),
  invitationsEnMemoire: () => [],
};

function appelsDepuis(): string[] {
  const appels = [...hote.appels];
  hote.appels.length = 0;
  return appels;
}

/** The server holds exactly what a full read of the store gives. */
async function serveurAJour() {
  const { instantane } = await lireInstantane(sources);
  const tenu = hote.instantanes.at(-1) as unknown as typeof instantane;
  const parId = (t: Record<string, Array<Record<string, unknown>>>) =>
    Object.fromEntries(
      Object.entries(t).map(([n, l]) => [
        n,
        [...l].sort((a, b) => String(a.id).localeCompare(String(b.id))),
      ]),
    );
  expect(parId(tenu.tables)).toEqual(parId(instantane.tables));
  expect(tenu.tombstones).toEqual(instantane.tombstones);
  expect(tenu.structure).toEqual(instantane.structure);
  expect(tenu.comptes).toEqual(instantane.comptes);
}

/** The store's notice of a write brings its own cycle. */
async function laisserPasser() {
  await new Promise((r) => setTimeout(r, 20));
  await echange.attendreRepos();
}

async function cycle() {
  await echange.attendreRepos();
  await echange.demanderCycle();
  await echange.attendreRepos();
}

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  remettreHorloge = remplacerHorloge(() => instant);
  hote = new HoteFactice();
  echange = new EchangeWifi({ pont: hote, sources, hoteNatif: () => true, surEtat: () => {} });
  echange.demarrer();
  contexte = { echange, pont: hote, sources, hoteNatif: true, utilisateur: "patron", port: 47820 };
  await enregistrerFiche(TABLE, { id: "a", article: "Peinture" }, "patron");
  await enregistrerFiche(AUTRE, { id: "k", libelle: "Achat" }, "patron");
  await basculerServeurWifi(contexte);
  await cycle();
  appelsDepuis();
});
afterEach(async () => {
  echange.fermer();
  remettreHorloge();
  await base.delete();
});

describe("poussée partielle du propriétaire", () => {
  it("n'envoie que les fiches écrites, et le serveur tient ce que tient le stockage", async () => {
    const etapes: Array<[string, () => Promise<unknown>, object]> = [
      [
        "création",
        () => enregistrerFiche(TABLE, { id: "b", article: "Enduit" }, "patron"),
        { tables: { [TABLE]: [{ id: "b" }] } },
      ],
      [
        "modification",
        () => enregistrerFiche(TABLE, { id: "a", article: "Vernis" }, "patron"),
        { tables: { [TABLE]: [{ id: "a", article: "Vernis" }] } },
      ],
      [
        "suppression",
        () => supprimerFiches(TABLE, ["b"], "patron"),
        { supprimes: [{ table: TABLE, id: "b" }], tombstones: [{ table: TABLE, id: "b" }] },
      ],
      [
        "fiche devenue de formation",
        () => enregistrerFiche(AUTRE, { id: "k", libelle: "Essai" }, "patron", true),
        { supprimes: [{ table: AUTRE, id: "k" }] },
      ],
      [
        "recréée après sa suppression",
        () => enregistrerFiche(TABLE, { id: "b", article: "Enduit bis" }, "patron"),
        { tables: { [TABLE]: [{ id: "b" }] } },
      ],
      [
        "structure",
        () => base.parametres.put({ cle: "structure", valeur: { nomOrganisme: "Kaboré" } }),
        { structure: { nomOrganisme: "Kaboré" } },
      ],
    ];
    for (const [nom, ecriture, attendu] of etapes) {
      await ecriture();
      await laisserPasser();
      expect(appelsDepuis(), nom).toEqual(["lireEtatServeur", "pousserInstantanePartiel"]);
      const envoye = hote.partiels.at(-1) as Record<string, unknown>;
      expect(envoye, nom).toMatchObject(attendu);
      expect(Object.keys(envoye).sort(), nom).toEqual(Object.keys(attendu).sort());
      await serveurAJour();
    }
    // Nothing written since: an idle cycle pushes nothing.
    await cycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur"]);
  });

  it("un échec de la poussée partielle garde le changement, et la suivante est complète", async () => {
    hote.pannes.add("pousserInstantanePartiel");
    await enregistrerFiche(TABLE, { id: "c", article: "Diluant" }, "patron");
    await laisserPasser();
    expect(appelsDepuis()).toEqual(["lireEtatServeur", "pousserInstantanePartiel"]);
    hote.pannes.delete("pousserInstantanePartiel");
    await cycle();
    expect(appelsDepuis()).toEqual(["lireEtatServeur", "pousserInstantane"]);
    await serveurAJour();
    // Back to partial pushes afterwards.
    await enregistrerFiche(TABLE, { id: "c", article: "Diluant 2" }, "patron");
    await laisserPasser();
    expect(appelsDepuis()).toEqual(["lireEtatServeur", "pousserInstantanePartiel"]);
    await serveurAJour();
  });

  it("un échec de la poussée complète n'oublie rien non plus", async () => {
    hote.pannes.add("pousserInstantanePartiel");
    hote.pannes.add("pousserInstantane");
    await enregistrerFiche(TABLE, { id: "d", article: "Brosse" }, "patron");
    await laisserPasser();
    await cycle();
    hote.pannes.clear();
    await cycle();
    expect(appelsDepuis()).toEqual([
      "lireEtatServeur",
      "pousserInstantanePartiel",
      "lireEtatServeur",
      "pousserInstantane",
      "lireEtatServeur",
      "pousserInstantane",
    ]);
    await serveurAJour();
  });

  it("un hôte sans poussée partielle reçoit l'instantané complet, sans alerte", async () => {
    hote.sansPartiel = true;
    for (const article of ["Rouleau", "Rouleau 2", "Rouleau 3"]) {
      await enregistrerFiche(TABLE, { id: "e", article }, "patron");
      await laisserPasser();
    }
    expect(appelsDepuis().filter((a) => a !== "lireEtatServeur")).toEqual(
      Array(3).fill(["pousserInstantanePartiel", "pousserInstantane"]).flat(),
    );
    expect(echange.etat.alerte).toBe("");
    await serveurAJour();
  });

  it("toutes les 10 minutes, un instantané complet", async () => {
    const poussees = () => appelsDepuis().filter((a) => a.startsWith("pousser"));
    instant += POUSSEE_AU_MOINS_MS - 1;
    await cycle();
    await enregistrerFiche(TABLE, { id: "f", article: "Bâche" }, "patron");
    await laisserPasser();
    expect(poussees()).toEqual(["pousserInstantanePartiel"]);
    instant += 1;
    await cycle(); // nothing written: the full push all the same
    expect(poussees()).toEqual(["pousserInstantane"]);
    await serveurAJour();
  });
});
