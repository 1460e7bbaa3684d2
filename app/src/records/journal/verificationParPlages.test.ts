import { beforeAll, describe, expect, it } from "vitest";
import type { BaseLocale } from "../store/base";
import { nouvelleBaseDeTest } from "../store/testBase";
import { empreinteEntree, GENESE_JOURNAL, verifierChaine } from "./chaine";
import type { EntreeJournal } from "./types";
import { decouperJournal, verifierParPlages, verifierPlage } from "./verificationParPlages";

// 60 entries, the middle twenty sharing one millisecond: a cut may fall inside ties.
function journal(): EntreeJournal[] {
  const entrees: EntreeJournal[] = [];
  let precedent = GENESE_JOURNAL;
  for (let i = 0; i < 60; i++) {
    const ms = i < 20 ? i : i < 40 ? 20 : i;
    const champs = {
      hash_precedent: precedent,
      horodatage: new Date(Date.UTC(2026, 10, 20, 10, 0, 0, ms)).toISOString(),
      utilisateur: "gerant1",
      action: "CREATION",
      cible: `chantiers_peinture:${i}`,
      details: "version=1",
    };
    // Ids that sort in chaining order among equal timestamps, as the journal writes them.
    const entree = { id: `id-${String(i).padStart(3, "0")}`, ...champs, hash_courant: "" };
    entree.hash_courant = empreinteEntree(entree);
    entrees.push(entree);
    precedent = entree.hash_courant;
  }
  return entrees;
}

let base: BaseLocale;
beforeAll(async () => {
  base = await nouvelleBaseDeTest();
});

const dansLeFil = (idb: IDBDatabase) => (plage: object, depuisGenese: boolean) =>
  verifierPlage(idb, plage, depuisGenese);

describe("journal check in parts", () => {
  // Damage at the first entry, at entries around the cuts (for 2, 3 and 4 parts),
  // inside the ties, at the end; links and fingerprints; and an entry removed.
  const damages: [string, (l: EntreeJournal[]) => EntreeJournal[]][] = [
    ["intact", (l) => l],
    [
      "first link",
      (l) => l.map((e, i) => (i === 0 ? { ...e, hash_precedent: "0".repeat(64) } : e)),
    ],
    ...[1, 14, 15, 19, 20, 29, 30, 31, 44, 45, 59].map(
      (n): [string, (l: EntreeJournal[]) => EntreeJournal[]] => [
        `fingerprint ${n}`,
        (l) => l.map((e, i) => (i === n ? { ...e, details: "version=2" } : e)),
      ],
    ),
    // The entry just before a cut: only the join can see the broken link.
    ...[14, 19, 30, 39, 44].map((n): [string, (l: EntreeJournal[]) => EntreeJournal[]] => [
      `removed ${n}`,
      (l) => l.filter((_, i) => i !== n),
    ]),
    ...[15, 20, 40, 45].map((n): [string, (l: EntreeJournal[]) => EntreeJournal[]] => [
      `link ${n}`,
      (l) => l.map((e, i) => (i === n ? { ...e, hash_precedent: l[0].hash_courant } : e)),
    ]),
  ];
  it.each(damages)(
    "gives one pass's verdict and position whatever the parts: %s",
    async (_n, abimer) => {
      const entrees = abimer(journal());
      await base.journal.clear();
      await base.journal.bulkAdd(entrees);
      const attendu = verifierChaine(entrees);
      const idb = base.backendDB();
      for (const parties of [1, 2, 3, 4, 7, 60, 100])
        expect(await verifierParPlages(idb, parties, dansLeFil(idb)), `${parties} parts`).toEqual(
          attendu,
        );
    },
  );

  it("cuts the index into consecutive parts covering every entry once", async () => {
    await base.journal.clear();
    await base.journal.bulkAdd(journal());
    const plages = await decouperJournal(base.backendDB(), 4);
    // The ties (ms 20) are one timestamp: no cut inside them, so fewer parts may come.
    expect(plages.length).toBeGreaterThanOrEqual(2);
    expect(plages[0].depuis).toBeUndefined();
    expect(plages[plages.length - 1].avant).toBeUndefined();
    for (let i = 1; i < plages.length; i++) expect(plages[i].depuis).toBe(plages[i - 1].avant);
    const bilans = await Promise.all(
      plages.map((p, i) => verifierPlage(base.backendDB(), p, i === 0)),
    );
    expect(bilans.reduce((n, b) => n + b.total, 0)).toBe(60);
    expect(await decouperJournal(base.backendDB(), 1)).toEqual([{}]);
  });
});
