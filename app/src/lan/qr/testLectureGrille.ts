// Reading a drawn symbol back (tests and the end-to-end check): the grid from the
// SVG path, and the format and version words from their places in the grid.
import type { SymboleQr } from "./encodeurQr";

/** The grid drawn by the SVG document: every "M x,y h1v1h-1z" square is one dark module. */
export function grilleDepuisSvg(svg: string): SymboleQr {
  const vue = /viewBox="0 0 (\d+) (\d+)"/.exec(svg);
  if (!vue) throw new Error("viewBox absent");
  const cote = Number(vue[1]) - 8;
  const modules = new Uint8Array(cote * cote);
  for (const carre of svg.matchAll(/M(\d+),(\d+)h1v1h-1z/g)) {
    modules[(Number(carre[2]) - 4) * cote + (Number(carre[1]) - 4)] = 1;
  }
  return { version: (cote - 17) / 4, cote, modules };
}

function lireBits(s: SymboleQr, places: ReadonlyArray<readonly [number, number]>): number {
  return places.reduce((mot, [l, c], i) => mot | (s.modules[l * s.cote + c] << i), 0);
}

/** The two copies of the format word, bit 0 first in each list of places. */
export function motsFormat(s: SymboleQr): [number, number] {
  const n = s.cote;
  const premiere: Array<[number, number]> = [];
  for (let i = 0; i <= 5; i++) premiere.push([i, 8]);
  premiere.push([7, 8], [8, 8], [8, 7]);
  for (let i = 9; i < 15; i++) premiere.push([8, 14 - i]);
  const seconde: Array<[number, number]> = [];
  for (let i = 0; i < 8; i++) seconde.push([8, n - 1 - i]);
  for (let i = 8; i < 15; i++) seconde.push([n - 15 + i, 8]);
  return [lireBits(s, premiere), lireBits(s, seconde)];
}

/** The two copies of the version word (top-right and bottom-left blocks). */
export function motsVersion(s: SymboleQr): [number, number] {
  const hautDroite: Array<[number, number]> = [];
  const basGauche: Array<[number, number]> = [];
  for (let i = 0; i < 18; i++) {
    hautDroite.push([Math.floor(i / 3), s.cote - 11 + (i % 3)]);
    basGauche.push([s.cote - 11 + (i % 3), Math.floor(i / 3)]);
  }
  return [lireBits(s, hautDroite), lireBits(s, basGauche)];
}
