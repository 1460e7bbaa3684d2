import { describe, expect, it } from "vitest";
import { textesDeterminants } from "./largeursColonnes";
import { indexerFiches } from "./recherche";

const NBSP = "\u00a0";

describe("texts deciding a column's width", () => {
  const lignes = indexerFiches([
    { id: "a", numero: "CHA-1", montant: 275000 },
    { id: "b", numero: "CHA-2026-0001", montant: "1064000" },
    { id: "c", numero: "PNT-CH-001", montant: -5 },
    { id: "d", numero: "CHA-2026-001", montant: "n/a" },
  ]);

  it.each([
    [
      "amounts: the largest and the negative one, as shown",
      "montant",
      true,
      [`1${NBSP}064${NBSP}000 FCFA`, "-5 FCFA"],
    ],
    [
      "texts: the longest, and those one character shorter",
      "numero",
      false,
      ["CHA-2026-0001", "CHA-2026-001"],
    ],
  ])("%s", (_cas, cle, montant, attendu) => {
    expect(textesDeterminants(lignes, cle as string, montant as boolean, "FCFA")).toEqual(attendu);
  });

  it("has nothing to measure in an empty list", () => {
    expect(textesDeterminants([], "montant", true, "FCFA")).toEqual([]);
  });
});
