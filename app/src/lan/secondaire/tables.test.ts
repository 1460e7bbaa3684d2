import { describe, expect, it } from "vitest";
import { appliquerPartiel, superposerFile } from "./tables";
import type { TablesWifi } from "./types";

const f = (id: string, client = id) => ({ id, client });
const tenues = (): TablesWifi => ({
  caisse: [f("a"), f("b"), f("c")],
  chantiers: [f("x")],
});
const ids = (tables: TablesWifi | null, table: string) =>
  tables?.[table]?.map((x) => `${String(x.id)}:${String(x.client)}`);

describe("partial answers applied to the held tables", () => {
  it("replaces in place, adds at the end, removes what left, and shares untouched tables", () => {
    const avant = tenues();
    const apres = appliquerPartiel(avant, {
      tables: { caisse: [f("b", "modifié"), f("d")], stocks: [f("s1")] },
      supprimes: [
        { table: "caisse", id: "a" },
        { table: "chantiers", id: "absent" },
      ],
      tombstones: [],
    } as { tables: unknown; supprimes: unknown });
    expect(ids(apres, "caisse")).toEqual(["b:modifié", "c:c", "d:d"]);
    expect(ids(apres, "stocks")).toEqual(["s1:s1"]);
    expect(ids(apres, "chantiers")).toEqual(["x:x"]);
    // The held lists are never changed in place; an untouched table keeps its list.
    expect(ids(avant, "caisse")).toEqual(["a:a", "b:b", "c:c"]);
    const seul = appliquerPartiel(avant, { tables: { caisse: [f("c", "n")] }, supprimes: [] });
    expect(seul?.chantiers).toBe(avant.chantiers);
    expect(appliquerPartiel(avant, { tables: {}, supprimes: [] })).toBe(avant);
  });

  it.each([
    ["tables not an object", { tables: [], supprimes: [] }],
    ["a table not a list", { tables: { caisse: {} }, supprimes: [] }],
    ["a record without id", { tables: { caisse: [{ client: "?" }] }, supprimes: [] }],
    ["a record that is not an object", { tables: { caisse: ["a"] }, supprimes: [] }],
    ["supprimes not a list", { tables: {}, supprimes: { table: "caisse", id: "a" } }],
    ["a removal without id", { tables: {}, supprimes: [{ table: "caisse" }] }],
  ])("is refused whole when %s", (_cas, partiel) => {
    const avant = tenues();
    expect(appliquerPartiel(avant, { ...partiel, tables: partiel.tables })).toBeNull();
    expect(ids(avant, "caisse")).toEqual(["a:a", "b:b", "c:c"]);
  });
});

describe("the queue laid over the snapshot", () => {
  it("shows queued changes oldest first: new records at the head, edits in place, deletes gone", () => {
    const avant = tenues();
    const affichees = superposerFile(avant, [
      { op_uuid: "1", type: "upsert", table: "caisse", record: f("n1"), cree_le: "" },
      { op_uuid: "2", type: "upsert", table: "caisse", record: f("b", "hors ligne"), cree_le: "" },
      { op_uuid: "3", type: "upsert", table: "caisse", record: f("n2"), cree_le: "" },
      { op_uuid: "4", type: "delete", table: "caisse", id: "c", cree_le: "" },
      { op_uuid: "5", type: "upsert", table: "caisse", record: f("n1", "revu"), cree_le: "" },
    ]);
    expect(ids(affichees, "caisse")).toEqual(["n2:n2", "n1:revu", "a:a", "b:hors ligne"]);
    expect(affichees.chantiers).toBe(avant.chantiers);
    expect(ids(avant, "caisse")).toEqual(["a:a", "b:b", "c:c"]);
  });
});
