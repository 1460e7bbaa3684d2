import { createHash } from "node:crypto";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { nouvelUuid } from "../../commun/aleatoire";
import { remplacerHorloge } from "../../commun/horloge";
import type { BaseLocale } from "../store/base";
import { nouvelleBaseDeTest } from "../store/testBase";
import {
  ACTIONS_JOURNAL,
  ajouterEntreeJournal,
  GENESE_JOURNAL,
  lireEntreesRecentes,
  verifierJournal,
} from "./index";
import type { EntreeJournal } from "./index";
import { uuidApres } from "./identifiantOrdonne";

let base: BaseLocale;
let instant = Date.parse("2026-11-20T10:00:00.000Z");
let restaurerHorloge: () => void;
let numero = 0;
beforeEach(async () => {
  numero = 0;
  base = await nouvelleBaseDeTest();
  instant = Date.parse("2026-11-20T10:00:00.000Z");
  restaurerHorloge = remplacerHorloge(() => instant);
});
afterEach(() => restaurerHorloge());

const ajouter = async (n: number, pasMs = 1000) => {
  const ecrites: EntreeJournal[] = [];
  for (let i = 0; i < n; i++) {
    const r = await ajouterEntreeJournal(
      "gerant1",
      ACTIONS_JOURNAL.MAJ_PARAMETRES,
      "structure",
      `Peintures n°${numero++}`,
    );
    if (!r.ok) throw new Error(r.message);
    ecrites.push(r.entree);
    instant += pasMs;
  }
  return ecrites;
};
const lues = () => base.journal.orderBy("horodatage").toArray();

describe("chained journal", () => {
  it("links the first entry to the genesis text with the documented fingerprint", async () => {
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 0 });
    const r = await ajouterEntreeJournal(
      "",
      ACTIONS_JOURNAL.INITIALISATION,
      "appareil_maitre",
      "Peintures | Fils",
    );
    if (!r.ok) throw new Error(r.message);
    const texte = `${GENESE_JOURNAL}|2026-11-20T10:00:00.000Z|proprietaire|INITIALISATION|appareil_maitre|Peintures | Fils`;
    expect(r.entree).toMatchObject({
      hash_precedent: GENESE_JOURNAL,
      horodatage: "2026-11-20T10:00:00.000Z",
      utilisateur: "proprietaire",
      hash_courant: createHash("sha256").update(texte, "utf8").digest("hex"),
    });
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 1 });
  });

  it.each([
    ["hash_precedent", (e: EntreeJournal) => ({ hash_precedent: e.hash_courant })],
    ["horodatage", (e: EntreeJournal) => ({ horodatage: e.horodatage.replace(".000Z", ".001Z") })],
    ["utilisateur", () => ({ utilisateur: "intrus" })],
    ["action", () => ({ action: "CREATION" })],
    ["cible", () => ({ cible: "autre" })],
    ["details", () => ({ details: "Peintures n°2 " })],
    ["hash_courant", () => ({ hash_courant: "0".repeat(64) })],
  ])("reports a changed %s at its index", async (_champ, changement) => {
    await ajouter(5);
    const cible = (await lues())[2];
    await base.journal.update(cible.id, changement(cible));
    expect(await verifierJournal()).toEqual({
      ok: true,
      intact: false,
      total: 5,
      anomalieIndex: 2,
    });
  });

  it("reports a deleted entry at its former index", async () => {
    await ajouter(5);
    await base.journal.delete((await lues())[3].id);
    expect(await verifierJournal()).toEqual({
      ok: true,
      intact: false,
      total: 4,
      anomalieIndex: 3,
    });
  });

  it("reads entries of the same millisecond back in chaining order", async () => {
    await ajouter(3);
    await ajouter(40, 0); // the clock does not move: every entry shares one timestamp
    instant += 1;
    await ajouter(2);
    const entrees = await lues();
    for (let i = 1; i < entrees.length; i++)
      expect(entrees[i].hash_precedent).toBe(entrees[i - 1].hash_courant);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 45 });
    const recentes = await lireEntreesRecentes(80);
    expect(recentes.ok && recentes.entrees.map((e) => e.id)).toEqual(
      entrees.map((e) => e.id).reverse(),
    );
  });

  it.each([
    ["between two entries", Date.parse("2026-11-20T10:00:01.500Z"), 2],
    ["before the first entry", Date.parse("2026-11-20T09:00:00.000Z"), 0],
  ])("reports an entry written after the clock was set back %s", async (_cas, recul, index) => {
    const [, , derniere] = await ajouter(3);
    instant = recul;
    const [reculee] = await ajouter(1);
    expect(reculee.hash_precedent).toBe(derniere.hash_courant);
    expect((await lues())[index].id).toBe(reculee.id);
    expect(await verifierJournal()).toEqual({
      ok: true,
      intact: false,
      total: 4,
      anomalieIndex: index,
    });
  });

  it("still reports a set-back clock that lands on an older entry's exact millisecond", async () => {
    await ajouter(3);
    instant = Date.parse("2026-11-20T10:00:00.000Z");
    await ajouter(1);
    const v = await verifierJournal();
    expect(v.ok && v.intact).toBe(false);
  });

  it("lists the 80 newest entries, newest first", async () => {
    await ajouter(85, 7);
    const r = await lireEntreesRecentes();
    if (!r.ok) throw new Error(r.message);
    expect(r.entrees).toHaveLength(80);
    expect(r.entrees[0].details).toBe("Peintures n°84");
    expect(r.entrees[79].details).toBe("Peintures n°5");
  });
});

describe("uuidApres", () => {
  const V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
  it.each([
    ["a random id", nouvelUuid(), 50],
    ["the smallest v4 id", "00000000-0000-4000-8000-000000000000", 50],
    ["an id at a variant carry", "12345678-9abc-4def-8fff-ffffffffffff", 50],
    ["an id that is not a v4 uuid", "ex-journal-manuel", 50],
    ["a hand-written id above almost every v4 id", "ffffffff-ffff-4f", 1],
    ["an id one below the largest", "ffffffff-ffff-4fff-bfff-fffffffffffe", 1],
  ])("gives a larger v4 id after %s", (_cas, precedent, pas) => {
    let courant = precedent;
    for (let i = 0; i < pas; i++) {
      const suivant = uuidApres(courant);
      expect(suivant).toMatch(V4);
      expect(suivant > courant).toBe(true);
      courant = suivant;
    }
  });

  it("gives a larger id after a hand-written one on every draw, not only on most", () => {
    // Random ids above "ex-…" must start with "f": 1 chance in 16 per draw.
    for (let i = 0; i < 300; i++) {
      const suivant = uuidApres("ex-journal-manuel");
      expect(suivant).toMatch(V4);
      expect(suivant > "ex-journal-manuel").toBe(true);
    }
  });
});
