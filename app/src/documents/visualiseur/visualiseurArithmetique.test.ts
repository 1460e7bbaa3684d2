import { describe, expect, it } from "vitest";
import { bornerPage, lignesDePage, nombrePages, premiereLigneDePage } from "./pagination";
import { hauteurContenu, tailleCadre, zoomAdopte, zoomCandidat, zoomMoins, zoomPlus } from "./zoom";

describe("viewer pagination", () => {
  it.each([
    [16, "portrait", 1],
    [17, "portrait", 2],
    [10, "landscape", 1],
    [11, "landscape", 2],
    [0, "portrait", 1],
  ] as const)("%i rows in %s make %i page(s)", (n, o, pages) => {
    expect(nombrePages(n, o)).toBe(pages);
  });

  it("counts native page images first and clamps the index", () => {
    expect(nombrePages(100, "portrait", 3)).toBe(3);
    expect(bornerPage(5, 2)).toBe(1);
    expect(bornerPage(-1, 2)).toBe(0);
  });

  it("slices rows per page so the second portrait page starts at row 16", () => {
    const lignes = Array.from({ length: 17 }, (_, i) => i);
    expect(lignesDePage(lignes, 1, "portrait")).toEqual([16]);
    expect(premiereLigneDePage(2, "landscape")).toBe(20);
  });
});

describe("viewer zoom", () => {
  it("steps by 0.12 and stops at 200 % and 20 %", () => {
    let zoom = 1;
    for (let i = 0; i < 10; i += 1) zoom = zoomPlus(zoom);
    expect(zoom).toBe(2);
    for (let i = 0; i < 20; i += 1) zoom = zoomMoins(zoom);
    expect(zoom).toBe(0.2);
    expect(zoomPlus(1)).toBe(1.12);
  });

  it.each([
    ["largeur", 2000, 1000, 794, 1123, 1],
    ["largeur", 600, 1000, 794, 1123, 0.7305],
    ["page", 2000, 600, 794, 1123, 0.5165],
    ["largeur", 100, 100, 1123, 794, 0.2137],
    ["manuel", 2000, 2000, 794, 1123, 1.36],
  ] as const)(
    "mode %s in a %i × %i area fits a %i × %i sheet at %f",
    (mode, lz, hz, lf, hc, attendu) => {
      expect(
        zoomCandidat({
          mode,
          zoom: 1.36,
          largeurZone: lz,
          hauteurZone: hz,
          largeurFeuille: lf,
          hauteurContenu: hc,
        }),
      ).toBe(attendu);
    },
  );

  it("refits to width after a manual zoom, never above 100 %", () => {
    const manuel = zoomPlus(zoomPlus(1));
    const candidat = zoomCandidat({
      mode: "largeur",
      zoom: manuel,
      largeurZone: 3000,
      hauteurZone: 900,
      largeurFeuille: 794,
      hauteurContenu: 1123,
    });
    expect(zoomAdopte("largeur", manuel, candidat)).toBe(1);
  });

  it("ignores tiny differences and leaves manual zoom alone", () => {
    expect(zoomAdopte("largeur", 0.5, 0.503)).toBe(0.5);
    expect(zoomAdopte("page", 0.5, 0.51)).toBe(0.51);
    expect(zoomAdopte("manuel", 0.5, 1)).toBe(0.5);
  });

  it("sizes content from native images or the rendered sheet, and the frame from the zoom", () => {
    expect(hauteurContenu(794, 1123, 900, { widthPx: 1200, heightPx: 1697 })).toBe(1123);
    expect(hauteurContenu(794, 1123, 1500)).toBe(1500);
    expect(hauteurContenu(794, 1123, 0)).toBe(1123);
    expect(tailleCadre(794, 1123, 0.5)).toEqual({ largeur: 397, hauteur: 562 });
  });
});
