import { describe, expect, it } from "vitest";
import { decoderTexteCsv } from "./decodage";
import { decouperLigneCsv, LecteurCsv } from "./decoupage";
import { lireDateCsv, lireNombreCsv, pointDesMilliers } from "./valeurs";

const tout = (texte: string) => {
  const lecteur = new LecteurCsv(texte);
  const lus = [];
  for (let e = lecteur.suivant(); e; e = lecteur.suivant()) lus.push(e);
  return { separateur: lecteur.separateur, lus, guillemetNonFerme: lecteur.guillemetNonFerme };
};

describe("splitting", () => {
  it.each<[string, string, string[]]>([
    ["a;b;c", ";", ["a", "b", "c"]],
    ["", ";", [""]],
    ["  a ; b  ", ";", ["a", "b"]],
    ['"a;b";c', ";", ["a;b", "c"]],
    ['"dit ""oui""";x', ";", ['dit "oui"', "x"]],
    ['ab"c;d"e;f', ";", ["abc;de", "f"]],
    ['a,"1,5",b', ",", ["a", "1,5", "b"]],
    ["a;b\r", ";", ["a", "b"]],
  ])("decouperLigneCsv(%j)", (ligne, separateur, cellules) => {
    expect(decouperLigneCsv(ligne, separateur)).toEqual(cellules);
  });

  it("keeps a quoted line break in one record and numbers records by their first line", () => {
    const { separateur, lus } = tout('\ufeffA;B\r\n1;"deux\r\nlignes"\r\n\r\n  \n;;\n3;"x"\n4;y');
    expect(separateur).toBe(";");
    expect(lus).toEqual([
      { ligne: 1, cellules: ["A", "B"] },
      { ligne: 2, cellules: ["1", "deux\r\nlignes"] },
      { ligne: 7, cellules: ["3", "x"] },
      { ligne: 8, cellules: ["4", "y"] },
    ]);
  });

  it("chooses ',' when the first line holds no semicolon, and reports an unclosed quote", () => {
    const virgules = tout("\n\nA,B\n1,2");
    expect(virgules.separateur).toBe(",");
    expect(virgules.lus[0]).toEqual({ ligne: 3, cellules: ["A", "B"] });
    const ouvert = tout('A;B\n1;2\n3;"jamais fermé\n4;5');
    expect(ouvert.lus).toHaveLength(2);
    expect(ouvert.guillemetNonFerme).toBe(3);
  });
});

describe("decoding", () => {
  const encodeur = new TextEncoder();
  it.each<[string, Uint8Array, string]>([
    [
      "UTF-8 with its mark",
      Uint8Array.from([0xef, 0xbb, 0xbf, ...encodeur.encode("Désignation")]),
      "Désignation",
    ],
    ["UTF-8 without mark", encodeur.encode("Désignation;Prix"), "Désignation;Prix"],
    // "Désignation;Café €" as a French spreadsheet saves it.
    [
      "Windows-1252",
      Uint8Array.from([
        0x44, 0xe9, 0x73, 0x69, 0x67, 0x6e, 0x61, 0x74, 0x69, 0x6f, 0x6e, 0x3b, 0x43, 0x61, 0x66,
        0xe9, 0x20, 0x80,
      ]),
      "Désignation;Café €",
    ],
  ])("%s", async (_cas, octets, texte) => {
    expect(await decoderTexteCsv(octets)).toBe(texte);
  });

  // Megabytes of work: a loaded machine needs more than the default 5 s.
  it("decodes a large file slice by slice, a character split between slices included", async () => {
    const texte = `${"a".repeat(1024 * 1024 - 1)}é;Café\r\n`;
    expect(await decoderTexteCsv(new TextEncoder().encode(texte))).toBe(texte);
    const latin = Uint8Array.from({ length: 1024 * 1024 + 2 }, (_, i) => (i % 2 ? 0xe9 : 0x80));
    const lu = await decoderTexteCsv(latin);
    expect(lu).toHaveLength(latin.length);
    expect(lu.slice(-4)).toBe("€é€é");
  }, 30_000);
});

describe("numbers as a French user writes them", () => {
  it.each<[string, string, number | undefined]>([
    ["12,5", "FCFA", 12.5],
    ["12.5", "FCFA", 12.5],
    ["1 200", "FCFA", 1200],
    ["1\u00a0200", "FCFA", 1200],
    ["528 000 FCFA", "FCFA", 528000],
    ["1\u202f867\u202f000 F CFA", "FCFA", 1867000],
    ["528000fcfa", "FCFA", 528000],
    ["750 GNF", "GNF", 750],
    ["-2 500", "FCFA", -2500],
    ["+3", "FCFA", 3],
    ["", "FCFA", 0],
    ["   ", "FCFA", 0],
    ["abc", "FCFA", undefined],
    ["12a", "FCFA", undefined],
    ["1.200.000", "FCFA", undefined],
    ["1,200.50", "FCFA", undefined],
    ["500 EUR", "FCFA", undefined],
    ["FCFA", "FCFA", undefined],
    ["-", "FCFA", undefined],
    ["1e5", "FCFA", undefined],
  ])("%j (currency %s)", (cellule, devise, attendu) => {
    expect(lireNombreCsv(cellule, devise)).toBe(attendu);
  });
});

it.each<[string, boolean]>([
  ["1.200", true],
  ["12.500.000 FCFA", true],
  ["-1.200", true],
  ["12.5", false],
  ["1.2005", false],
  ["1 200", false],
  ["1,200", false],
  ["", false],
])("amount %j has points between thousands: %s", (cellule, attendu) => {
  expect(pointDesMilliers(cellule)).toBe(attendu);
});

describe("dates", () => {
  it.each<[string, string]>([
    ["25/11/2026", "25/11/2026"],
    ["5/1/2026", "05/01/2026"],
    ["2026-11-20", "20/11/2026"],
    ["29/02/2024", "29/02/2024"],
    ["", ""],
  ])("%j reads as %j", (cellule, date) => {
    expect(lireDateCsv(cellule)).toEqual({ ok: true, date });
  });

  it.each<[string, RegExp]>([
    ["29/02/2025", /29\/02\/2025 n'existe pas/],
    ["2026-02-31", /31\/02\/2026 n'existe pas/],
    ["15/13/2026", /mois/],
    ["15/06/1899", /année/],
    ["demain", /Format attendu/],
    ["25/11/26", /Format attendu/],
  ])("%j is refused", (cellule, raison) => {
    const lue = lireDateCsv(cellule);
    expect(lue.ok).toBe(false);
    if (!lue.ok) expect(lue.raison).toMatch(raison);
  });
});
