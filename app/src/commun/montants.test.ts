import { describe, expect, it } from "vitest";
import { formaterMontant, formaterNombreSaisie, lireNombreSaisi } from "./montants";

const NB = "\u00a0";
const FINE = "\u202f";

describe("formaterMontant", () => {
  it.each([
    [1867000, undefined, `1${NB}867${NB}000 FCFA`],
    [-2500, undefined, `-2${NB}500 FCFA`],
    ["pas un nombre", undefined, "0 FCFA"],
    [undefined, undefined, "0 FCFA"],
    [null, undefined, "0 FCFA"],
    ["", undefined, "0 FCFA"],
    [Number.NaN, undefined, "0 FCFA"],
    [Number.POSITIVE_INFINITY, undefined, "0 FCFA"],
    ["250000", undefined, `250${NB}000 FCFA`],
    [999, undefined, "999 FCFA"],
    [1000, "CDF", `1${NB}000 CDF`],
    [2.5, undefined, "3 FCFA"],
    [-2.5, undefined, "-2 FCFA"],
    [-0.4, undefined, "0 FCFA"],
    [1e21, "XAF", `1${NB}000${NB}000${NB}000${NB}000${NB}000${NB}000${NB}000 XAF`],
  ])("%j (%s) → %j", (valeur, devise, attendu) => {
    expect(formaterMontant(valeur, devise)).toBe(attendu);
  });
});

describe("formaterNombreSaisie", () => {
  it.each<[unknown, string, boolean, string]>([
    [undefined, "montant", false, ""],
    ["", "montant", false, ""],
    [250000, "montant", true, "250000"],
    [`250${FINE}000`, "montant", true, "250000"],
    [250000, "montant", false, `250${FINE}000`],
    [1234567, "entier", false, `1${FINE}234${FINE}567`],
    [-2500, "montant", false, `-2${FINE}500`],
    ["1 200,75", "montant", false, `1${FINE}200`],
    [99.99, "entier", false, "99"],
    ["abc", "montant", false, "abc"],
  ])("%j (%s, en saisie %s) → %j", (valeur, type, enSaisie, attendu) => {
    expect(formaterNombreSaisie(valeur, type, enSaisie)).toBe(attendu);
  });
});

describe("lireNombreSaisi", () => {
  it.each<[string, number | ""]>([
    ["1 200,50", 120050],
    ["12,5", 125],
    [`250${FINE}000`, 250000],
    [`1${NB}000`, 1000],
    ["-300", -300],
    ["", ""],
    ["-", ""],
    ["abc", ""],
    ["5-", ""],
    ["12abc3", 123],
    ["007", 7],
  ])("%j → %j", (texte, attendu) => {
    expect(lireNombreSaisi(texte)).toBe(attendu);
  });
});
