import { beforeEach, describe, expect, it } from "vitest";
import type { BaseLocale } from "./base";
import {
  appliquerTombstonesRecus,
  CLE_TOMBSTONES,
  enregistrerFiche,
  fusionnerTombstones,
  lireTombstones,
  MAX_TOMBSTONES,
  supprimerFiches,
} from "./index";
import type { Tombstone } from "./index";
import { fusionnerListes, normaliserTombstones } from "./tombstones";
import { nouvelleBaseDeTest } from "./testBase";

const TABLE = "stocks_peintures";
let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});

const tomb = (
  table: string,
  id: string,
  deleted_at = "2026-01-01T00:00:00.000Z",
  deleted_by = "u",
): Tombstone => ({
  table,
  id,
  deleted_at,
  deleted_by,
});
const liste = async () => {
  const r = await lireTombstones();
  if (!r.ok) throw new Error(r.message);
  return r.tombstones;
};
const paires = async () => (await liste()).map((t) => `${t.table}:${t.id}`);
const actions = async () =>
  (await base.journal.orderBy("horodatage").toArray()).map(
    (e) => `${e.action} ${e.cible} ${e.details}`,
  );

describe("tombstone list rules", () => {
  it("merges by pair, keeping the first place and the newer value, and caps at 2000", () => {
    const stockees = [tomb("a", "1"), tomb("a", "2"), tomb("b", "1")];
    const fusion = fusionnerListes(stockees, [
      tomb("a", "2", "2026-02-02T00:00:00.000Z", "v"),
      tomb("c", "9"),
    ]);
    expect(fusion.map((t) => `${t.table}:${t.id}:${t.deleted_by}`)).toEqual([
      "a:1:u",
      "a:2:v",
      "b:1:u",
      "c:9:u",
    ]);
    const beaucoup = Array.from({ length: MAX_TOMBSTONES + 5 }, (_, i) => tomb("a", `n${i}`));
    const coupee = fusionnerListes([], beaucoup);
    expect(coupee).toHaveLength(2000);
    expect(coupee[0].id).toBe("n5");
  });

  it.each([
    ["a missing list", undefined, []],
    ["a text", "oops", []],
    ["a record", { table: "a", id: "1" }, []],
    [
      "a list with broken entries",
      [null, 3, { table: "a" }, { table: "a", id: "" }, { table: "a", id: "1", deleted_at: 5 }],
      [{ table: "a", id: "1", deleted_at: "", deleted_by: "" }],
    ],
  ])("reads %s as %o", (_cas, valeur, attendu) => {
    expect(normaliserTombstones(valeur)).toEqual(attendu);
  });
});

describe("supprimerFiches", () => {
  it("counts the ids given, tombstones each of them and journals nb", async () => {
    await enregistrerFiche(TABLE, { id: "a" }, "u");
    await enregistrerFiche(TABLE, { id: "b" }, "u");
    const r = await supprimerFiches(TABLE, ["a", "b", "absent"], "gerant1");
    expect(r).toEqual({ ok: true, nombre: 3 });
    expect(await base.tableModule(TABLE).count()).toBe(0);
    expect(await liste()).toEqual([
      expect.objectContaining({ table: TABLE, id: "a", deleted_by: "gerant1" }),
      expect.objectContaining({ table: TABLE, id: "b" }),
      expect.objectContaining({ table: TABLE, id: "absent" }),
    ]);
    expect((await actions()).at(-1)).toBe(`SUPPRESSION_GROUPEE ${TABLE} nb=3`);
  });

  it("an empty list writes nothing; bad input is refused", async () => {
    expect(await supprimerFiches(TABLE, [], "u")).toEqual({ ok: true, nombre: 0 });
    expect((await supprimerFiches("journal", ["x"], "u")).ok).toBe(false);
    expect((await supprimerFiches(TABLE, ["x", ""], "u")).ok).toBe(false);
    expect(await base.journal.count()).toBe(0);
    expect(await base.meta.count()).toBe(0);
  });

  it("a save brings a deleted record back and removes its tombstone; a new delete re-adds it at the end", async () => {
    await supprimerFiches(TABLE, ["x", "y"], "u");
    await enregistrerFiche(TABLE, { id: "x", designation: "revenu" }, "u");
    expect(await paires()).toEqual([`${TABLE}:y`]);
    await supprimerFiches(TABLE, ["x"], "u");
    expect(await paires()).toEqual([`${TABLE}:y`, `${TABLE}:x`]);
  });

  it("after 2001 deletions lists 2000, the first one gone", async () => {
    const ids = Array.from({ length: 2001 }, (_, i) => `d${i}`);
    await supprimerFiches(TABLE, ids.slice(0, 1), "u");
    await supprimerFiches(TABLE, ids.slice(1), "u");
    const p = await paires();
    expect(p).toHaveLength(2000);
    expect(p[0]).toBe(`${TABLE}:d1`);
    expect(p.at(-1)).toBe(`${TABLE}:d2000`);
  });
});

describe("received tombstones", () => {
  it("fusionnerTombstones replaces in place, appends new pairs and stores the result", async () => {
    await base.meta.put({ cle: CLE_TOMBSTONES, valeur: [tomb("a", "1"), tomb("a", "2")] });
    const r = await fusionnerTombstones([
      tomb("a", "1", "2026-05-05T00:00:00.000Z", "autre"),
      tomb("z", "3"),
    ]);
    expect(r.ok && r.tombstones.map((t) => `${t.id}:${t.deleted_by}`)).toEqual([
      "1:autre",
      "2:u",
      "3:u",
    ]);
    expect(await liste()).toEqual(r.ok ? r.tombstones : []);
  });

  it("appliquerTombstonesRecus deletes present module records, merges every entry, journals only deletions", async () => {
    await enregistrerFiche(TABLE, { id: "a" }, "u");
    await enregistrerFiche("caisse_peinture", { id: "c" }, "u");
    await enregistrerFiche(TABLE, { id: "garde" }, "u");
    const recus = [
      tomb(TABLE, "a"),
      tomb("caisse_peinture", "c"),
      tomb(TABLE, "absent"),
      tomb("table_inconnue", "a"),
    ];
    expect(await appliquerTombstonesRecus(recus, "u")).toEqual({ ok: true, nombre: 2 });
    expect(await base.tableModule(TABLE).toCollection().primaryKeys()).toEqual(["garde"]);
    expect(await base.tableModule("caisse_peinture").count()).toBe(0);
    expect(await paires()).toEqual([
      `${TABLE}:a`,
      "caisse_peinture:c",
      `${TABLE}:absent`,
      "table_inconnue:a",
    ]);
    expect((await actions()).at(-1)).toBe("SYNC_TOMBSTONES sync_locale nb=2");

    const avant = await base.journal.count();
    expect(await appliquerTombstonesRecus([tomb(TABLE, "jamais")], "u")).toEqual({
      ok: true,
      nombre: 0,
    });
    expect(await base.journal.count()).toBe(avant);
    expect(await appliquerTombstonesRecus([], "u")).toEqual({ ok: true, nombre: 0 });
    expect(await appliquerTombstonesRecus("pas une liste" as never, "u")).toEqual({
      ok: true,
      nombre: 0,
    });
  });
});
