import Dexie, { type ObservabilitySet } from "dexie";
import { afterEach, beforeEach, expect, it } from "vitest";
import type { BaseLocale } from "../../records/store/base";
import { enregistrerFiche, enregistrerFiches } from "../../records/store/enregistrer";
import { CLE_STRUCTURE } from "../../records/store/schema";
import { supprimerFiches } from "../../records/store/supprimer";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { CLE_INVITATIONS } from "../invitations/stockageInvitations";
import {
  ajouterChangements,
  aucunChangement,
  changementsDesParties,
  MAX_FICHES_PARTIELLES,
  type ChangementsLocaux,
} from "./changementsLocaux";

const TABLE = "stocks_peintures";
let base: BaseLocale;
let recus: ObservabilitySet[];
const collecter = (parties: ObservabilitySet) => void recus.push(parties);

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  await enregistrerFiche(TABLE, { id: "a", article: "Peinture" }, "patron");
  recus = [];
  Dexie.on.storagemutated.subscribe(collecter);
});
afterEach(async () => {
  Dexie.on.storagemutated.unsubscribe(collecter);
  await base.delete();
});

/** What the store's notices of one write say, merged. */
async function apres(ecriture: () => Promise<unknown>) {
  recus.length = 0;
  await ecriture();
  await new Promise((r) => setTimeout(r, 20)); // the notices come after the commit
  const c = aucunChangement();
  for (const parties of recus) ajouterChangements(c, changementsDesParties(parties, base.name));
  return {
    ...c,
    fiches: Object.fromEntries([...c.fiches].map(([t, ids]) => [t, [...ids].sort()])),
  };
}

const rien = { ...aucunChangement(), fiches: {} };

it("chaque écriture du stockage dit ce qu'elle change dans l'instantané", async () => {
  const cas: Array<[string, () => Promise<unknown>, object]> = [
    [
      "une fiche enregistrée",
      () => enregistrerFiche(TABLE, { id: "b", article: "Enduit" }, "patron"),
      { ...rien, fiches: { [TABLE]: ["b"] } },
    ],
    [
      "une fiche supprimée et son enregistrement de suppression",
      () => supprimerFiches(TABLE, ["a"], "patron"),
      { ...rien, fiches: { [TABLE]: ["a"] }, tombstones: true },
    ],
    [
      "une fiche de formation (partira comme retirée)",
      () => enregistrerFiche(TABLE, { id: "a", article: "Essai" }, "patron", true),
      { ...rien, fiches: { [TABLE]: ["a"] } },
    ],
    [
      "un lot de 60 fiches : seul un envoi complet le dit",
      () =>
        enregistrerFiches(
          TABLE,
          Array.from({ length: 60 }, (_, i) => ({ id: `l${i}`, article: "Lot" })),
          "patron",
        ),
      { ...rien, complet: true },
    ],
    [
      "les invitations",
      () => base.meta.put({ cle: CLE_INVITATIONS, valeur: [] }),
      { ...rien, invitations: true },
    ],
    [
      "la structure",
      () => base.parametres.put({ cle: CLE_STRUCTURE, valeur: { nomOrganisme: "X" } }),
      { ...rien, structure: true },
    ],
    ["un autre réglage", () => base.parametres.put({ cle: "theme", valeur: "sombre" }), rien],
    ["les clés de l'échange", () => base.meta.put({ cle: "lan_lot_a_acquitter", valeur: 3 }), rien],
    [
      "un compte",
      () => base.comptes.put({ id: "c1", identifiant: "aline" }),
      { ...rien, comptes: true },
    ],
  ];
  for (const [nom, ecriture, attendu] of cas) {
    expect(await apres(ecriture), nom).toEqual(attendu);
  }
});

it("trop de fiches en attente deviennent un envoi complet", () => {
  const c: ChangementsLocaux = aucunChangement();
  const lot = (debut: number, n: number) => ({
    ...aucunChangement(),
    fiches: new Map([[TABLE, new Set(Array.from({ length: n }, (_, i) => `f${debut + i}`))]]),
  });
  ajouterChangements(c, lot(0, MAX_FICHES_PARTIELLES));
  ajouterChangements(c, lot(0, 10)); // the same ids again
  expect([c.complet, c.fiches.get(TABLE)?.size]).toEqual([false, MAX_FICHES_PARTIELLES]);
  ajouterChangements(c, lot(MAX_FICHES_PARTIELLES, 1));
  expect([c.complet, c.fiches.size]).toEqual([true, 0]);
  ajouterChangements(c, lot(0, 1));
  expect(c.fiches.size).toBe(0);
});
