import { beforeEach, describe, expect, it } from "vitest";
import { nouvelUuid } from "../../commun/aleatoire";
import type { BaseLocale } from "../store/base";
import { nouvelleBaseDeTest } from "../store/testBase";
import { parcourirJournal } from "./lectureParLots";
import type { EntreeJournal } from "./types";

let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  // Many entries share a timestamp so that lot boundaries fall inside groups of ties.
  const horodatages = [
    "2026-01-01T00:00:00.000Z",
    "2026-01-01T00:00:00.001Z",
    "2026-01-01T00:00:00.002Z",
  ];
  const entrees = Array.from({ length: 23 }, (_, i) => ({
    id: nouvelUuid(),
    horodatage: horodatages[i % 7 === 0 ? 0 : i % 3],
    utilisateur: "u",
    action: "A",
    cible: "c",
    details: String(i),
    hash_precedent: "",
    hash_courant: "",
  }));
  await base.journal.bulkAdd(entrees);
});

describe("parcourirJournal", () => {
  it.each([1, 2, 3, 7, 11, 100])(
    "reads every entry once, in index order, with lots of %i",
    async (taille) => {
      const attendu = (await base.journal.orderBy("horodatage").toArray()).map((e) => e.id);
      const lus: string[] = [];
      const total = await parcourirJournal(
        base.backendDB(),
        (lot: EntreeJournal[]) => {
          lus.push(...lot.map((e) => e.id));
          return true;
        },
        taille,
      );
      expect(lus).toEqual(attendu);
      expect(total).toBe(23);
    },
  );

  it("stops handing lots when asked and still counts every entry", async () => {
    let appels = 0;
    const total = await parcourirJournal(base.backendDB(), () => ++appels < 2, 4);
    expect(appels).toBe(2);
    expect(total).toBe(23);
  });
});
