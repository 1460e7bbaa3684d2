import { describe, expect, it } from "vitest";
import { dispositionPour } from "./disposition";

describe("layout widths", () => {
  it.each<[number, number, boolean, string]>([
    [360, 740, true, "telephone"],
    [639, 900, false, "telephone"],
    [640, 900, false, "moyenne"],
    [1023, 700, false, "moyenne"],
    [1024, 700, false, "large"],
    // A phone on its side: touch screen, short and not too wide.
    [860, 400, true, "telephone"],
    [920, 500, true, "telephone"],
    [921, 500, true, "moyenne"],
    [900, 501, true, "moyenne"],
    // The same short window with a mouse stays a desktop layout.
    [860, 400, false, "moyenne"],
  ])("%i × %i, coarse pointer %s → %s", (largeur, hauteur, pointeurGrossier, attendu) => {
    expect(dispositionPour({ largeur, hauteur, pointeurGrossier })).toBe(attendu);
  });
});
