import { describe, expect, it } from "vitest";
import { nombreEnLettres } from "./nombreEnLettres";

describe("nombreEnLettres", () => {
  it.each([
    [0, "zéro"],
    [1, "un"],
    [16, "seize"],
    [17, "dix-sept"],
    [21, "vingt et un"],
    [71, "soixante et onze"],
    [77, "soixante-dix-sept"],
    [80, "quatre-vingts"],
    [81, "quatre-vingt-un"],
    [91, "quatre-vingt-onze"],
    [99, "quatre-vingt-dix-neuf"],
    [100, "cent"],
    [101, "cent un"],
    [200, "deux cents"],
    [280, "deux cent quatre-vingts"],
    [1_000, "mille"],
    [1_001, "mille un"],
    [2_000, "deux mille"],
    [80_000, "quatre-vingt mille"],
    [200_000, "deux cent mille"],
    [528_000, "cinq cent vingt-huit mille"],
    [1_000_000, "un million"],
    [1_064_000, "un million soixante-quatre mille"],
    [2_500_300, "deux millions cinq cent mille trois cents"],
    [200_000_000, "deux cents millions"],
    [3_000_000_000, "trois milliards"],
    [-45, "moins quarante-cinq"],
  ])("%i → %s", (nombre, lettres) => {
    expect(nombreEnLettres(nombre)).toBe(lettres);
  });
});
