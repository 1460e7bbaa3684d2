import { describe, expect, it } from "vitest";
import type { ValeursFiche } from "../../records/catalogue";
import { analyserPaquet, ecrireTable, morceauxPaquet, type ContenuPaquet } from "./paquet";

const fiche = (id: unknown, version: unknown, extra: Record<string, unknown> = {}) => ({
  id,
  version_enregistrement: version,
  ...extra,
});
const paquet = (tables: unknown, extra: Record<string, unknown> = {}) =>
  JSON.stringify({
    version_format: 1,
    appareil_emetteur: "pnt-1",
    genere_le: "x",
    tables,
    tombstones: [],
    ...extra,
  });

describe("analyserPaquet", () => {
  it.each([
    ["not JSON", "{ pas du json"],
    ["an empty object", "{}"],
    [
      "a backup file",
      JSON.stringify({ format: "zobrix-backup", version: 1, iv: "aa", donnees: "bb" }),
    ],
    ["another format version", paquet({}, { version_format: 2 })],
    ["tables as a list", paquet([])],
    ["a module table that is not a list", paquet({ caisse_peinture: {} })],
    ["a record that is not an object", paquet({ caisse_peinture: ["x"] })],
    ["a record without id", paquet({ caisse_peinture: [fiche(undefined, 1)] })],
    ["a numeric id", paquet({ caisse_peinture: [fiche(12, 1)] })],
    ["version 0", paquet({ caisse_peinture: [fiche("a", 0)] })],
    ["a fractional version", paquet({ caisse_peinture: [fiche("a", 1.5)] })],
    ["a version as text", paquet({ caisse_peinture: [fiche("a", "2")] })],
    ["tombstones that are not a list", paquet({}, { tombstones: {} })],
  ])("refuses %s", (_cas, texte) => {
    expect(analyserPaquet(texte)).toEqual({
      ok: false,
      message: "Fichier de synchronisation invalide.",
    });
  });

  it("keeps the module tables it carries, leaving out training records and foreign tables", () => {
    const r = analyserPaquet(
      paquet(
        {
          caisse_peinture: [fiche("a", 1), fiche("f", "?", { est_formation: true })],
          clients_equipe: [],
          table_inconnue: "ignorée",
        },
        {
          tombstones: [
            { table: "caisse_peinture", id: "z", deleted_at: "t", deleted_by: "u" },
            { id: "" },
          ],
        },
      ),
    );
    if (!r.ok) throw new Error(r.message);
    expect([...r.paquet.tables]).toEqual([
      ["clients_equipe", []],
      ["caisse_peinture", [fiche("a", 1)]],
    ]);
    expect(r.paquet.tombstones).toEqual([
      { table: "caisse_peinture", id: "z", deleted_at: "t", deleted_by: "u" },
    ]);
  });

  it("accepts a package without tombstones", () => {
    expect(analyserPaquet(JSON.stringify({ version_format: 1, tables: {} }))).toMatchObject({
      ok: true,
    });
  });
});

describe("morceauxPaquet", () => {
  const contenu = (
    tables: ContenuPaquet["tables"],
    tombstones: ContenuPaquet["tombstones"],
  ): ContenuPaquet => ({
    appareil: "pnt-ab12",
    genereLe: "2026-05-01T08:00:00.000Z",
    tables,
    tombstones,
  });
  const attendu = (c: ContenuPaquet) =>
    JSON.stringify(
      {
        version_format: 1,
        appareil_emetteur: c.appareil,
        genere_le: c.genereLe,
        tables: Object.fromEntries(c.tables),
        tombstones: c.tombstones,
      },
      null,
      2,
    );

  it.each([
    ["empty", contenu([], [])],
    [
      "empty tables",
      contenu(
        [
          ["chantiers_peinture", []],
          ["caisse_peinture", []],
        ],
        [],
      ),
    ],
    [
      "records with nested values and deletions",
      contenu(
        [
          [
            "chantiers_peinture",
            [
              { id: "a", note: "ligne\nsuivante « é »", liste: [1, { x: null }], vide: {} },
              { id: "b" },
            ],
          ],
          ["caisse_peinture", []],
          ["clients_equipe", [{ id: "c", montant: 1500 }]],
        ],
        [{ table: "chantiers_peinture", id: "z", deleted_at: "t", deleted_by: "u" }],
      ),
    ],
    [
      "lists longer than one written lot",
      contenu(
        [
          [
            "chantiers_peinture",
            Array.from({ length: 1201 }, (_, i) => ({ id: `f${i}`, l: [i, { n: "« é »" }] })),
          ],
        ],
        Array.from({ length: 501 }, (_, i) => ({
          table: "chantiers_peinture",
          id: `z${i}`,
          deleted_at: "t",
          deleted_by: "u",
        })),
      ),
    ],
  ])("writes the two-space-indented JSON (%s), in pieces", (_cas, c) => {
    expect([...morceauxPaquet(c)].join("")).toBe(attendu(c));
    // Tables written beforehand (as an export writes them while reading) give the same text.
    const ecrites = c.tables.map(([t, f]) => [t, ecrireTable(f as ValeursFiche[])] as const);
    expect([...morceauxPaquet({ ...c, tables: ecrites })].join("")).toBe(attendu(c));
    const petits = [...morceauxPaquet(c, 40)];
    expect(petits.join("")).toBe(attendu(c));
    if (c.tables.length > 1) expect(petits.length).toBeGreaterThan(2);
  });
});
