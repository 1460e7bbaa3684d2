import { describe, expect, it } from "vitest";
import { grilleDuMois } from "./calendrier";

describe("grilleDuMois", () => {
  it.each([
    [2, 2024, 3, 29],
    [2, 2025, 5, 28],
    [9, 2025, 0, 30],
    [11, 2026, 6, 30],
    [1, 1920, 3, 31],
  ])("month %i of %i: %i empty cells, %i days", (mois, annee, vides, jours) => {
    const grille = grilleDuMois(mois, annee);
    expect(grille.slice(0, vides).every((c) => c === null)).toBe(true);
    expect(grille.slice(vides)).toEqual(Array.from({ length: jours }, (_, i) => i + 1));
  });
});
