import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { verifierJournal } from "../journal";
import type { BaseLocale } from "./base";
import { enregistrerFiche, enregistrerFiches, lireTombstones, supprimerFiches } from "./index";
import { nouvelleBaseDeTest } from "./testBase";

const TABLE = "stocks_peintures";
let base: BaseLocale;

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});
afterEach(() => vi.restoreAllMocks());

const journal = () => base.journal.orderBy("horodatage").toArray();
const lignes = (n: number) => Array.from({ length: n }, (_, i) => ({ designation: `P${i}` }));

describe("enregistrerFiches", () => {
  it("writes every record with a CREATION entry each, chained in reading order, lot after lot", async () => {
    const progression: Array<[number, number]> = [];
    const r = await enregistrerFiches(TABLE, lignes(7), "gerant1", false, {
      tailleLot: 3,
      surProgression: (faits, total) => progression.push([faits, total]),
    });
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(new Set(r.fiches.map((f) => f.id)).size).toBe(7);
    expect(r.fiches[6]).toMatchObject({ designation: "P6", version_enregistrement: 1 });
    expect(await base.tableModule(TABLE).count()).toBe(7);
    const entrees = await journal();
    expect(entrees).toHaveLength(7);
    expect(entrees.map((e) => e.cible)).toEqual(r.fiches.map((f) => `${TABLE}:${f.id}`));
    expect(new Set(entrees.map((e) => `${e.action} ${e.details} ${e.utilisateur}`))).toEqual(
      new Set(["CREATION version=1 gerant1"]),
    );
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 7 });
    // Single saves go on chaining after a bulk.
    await enregistrerFiche(TABLE, { designation: "après" }, "u");
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 8 });
    expect(progression).toEqual([
      [3, 7],
      [6, 7],
      [7, 7],
    ]);
  });

  it("saves in order like single saves: a repeated id versions, a replayed op is skipped, tombstones go", async () => {
    await supprimerFiches(TABLE, ["s1"], "u");
    const r = await enregistrerFiches(
      TABLE,
      [
        { id: "s1", op_uuid: "op-a", designation: "A" },
        { id: "s1", op_uuid: "op-a", designation: "rejoué" },
        { id: "s1", designation: "B" },
      ],
      "u",
      false,
      { tailleLot: 2 }, // the third save sees the first two across lots
    );
    expect(r.ok && r.fiches.map((f) => `${f.designation} v${f.version_enregistrement}`)).toEqual([
      "A v1",
      "A v1",
      "B v2",
    ]);
    expect((await journal()).map((e) => `${e.action} ${e.details}`)).toEqual([
      "SUPPRESSION_GROUPEE nb=1",
      "CREATION version=1",
      "MODIFICATION version=2",
    ]);
    const t = await lireTombstones();
    expect(t.ok && t.tombstones).toEqual([]);
  });

  it("in training mode flags the records and writes no journal entry", async () => {
    const r = await enregistrerFiches(TABLE, lignes(3), "u", true);
    expect(r.ok && r.fiches.every((f) => f.est_formation === true)).toBe(true);
    expect(await base.journal.count()).toBe(0);
  });

  // The second call of the method fails; the first goes to the real method.
  const echecAuDeuxiemeAppel = (cible: object, methode: string) => {
    const reelle = (cible as Record<string, (...args: unknown[]) => unknown>)[methode];
    let appels = 0;
    vi.spyOn(cible as never, methode as never).mockImplementation(function (
      this: unknown,
      ...args: unknown[]
    ) {
      appels += 1;
      if (appels === 2) throw new Error("disque plein");
      return reelle.apply(this, args);
    } as never);
  };

  it.each([
    ["record lot", () => echecAuDeuxiemeAppel(base.tableModule(TABLE), "bulkPut")],
    ["audit lot", () => echecAuDeuxiemeAppel(base.journal, "bulkAdd")],
  ])("a store failure on the second %s leaves nothing written", async (_cas, injecter) => {
    await enregistrerFiche(TABLE, { id: "t", designation: "témoin" }, "u");
    await supprimerFiches(TABLE, ["x"], "u");
    const avant = {
      fiches: await base.tableModule(TABLE).toArray(),
      journal: await journal(),
      meta: await base.meta.toArray(),
    };
    injecter();
    const r = await enregistrerFiches(TABLE, lignes(7), "u", false, {
      operation: "Import CSV",
      tailleLot: 3,
    });
    vi.restoreAllMocks();
    expect(r).toEqual({
      ok: false,
      message:
        "Import CSV impossible : la base locale a signalé une erreur. Aucune donnée n'a été modifiée.",
    });
    expect(await base.tableModule(TABLE).toArray()).toEqual(avant.fiches);
    expect(await journal()).toEqual(avant.journal);
    expect(await base.meta.toArray()).toEqual(avant.meta);
  });

  it("refuses a list holding something that is not a record before writing", async () => {
    const r = await enregistrerFiches(TABLE, [{ designation: "A" }, null as never], "u");
    expect(r.ok).toBe(false);
    expect(await base.tableModule(TABLE).count()).toBe(0);
  });
});
