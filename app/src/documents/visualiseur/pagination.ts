// Page arithmetic of the A4 viewer's HTML rendering. Pure.

import type { Orientation } from "../types";

/** Rows on one sheet of the viewer: 10 in landscape, 16 in portrait. */
export function lignesParPage(orientation: Orientation): number {
  return orientation === "landscape" ? 10 : 16;
}

/** Number of pages: the native page images when there are some, else the row slices (at least one). */
export function nombrePages(
  nombreLignes: number,
  orientation: Orientation,
  nombreImagesNatives = 0,
): number {
  if (nombreImagesNatives > 0) return nombreImagesNatives;
  return Math.max(1, Math.ceil(nombreLignes / lignesParPage(orientation)));
}

/** Page index kept within [0, last page]. */
export function bornerPage(index: number, total: number): number {
  return Math.min(Math.max(0, index), Math.max(0, total - 1));
}

/** Index of the first row of a page, used for rows and their per-cell alignments. */
export function premiereLigneDePage(page: number, orientation: Orientation): number {
  return page * lignesParPage(orientation);
}

/** Rows shown on a page. */
export function lignesDePage<T>(lignes: readonly T[], page: number, orientation: Orientation): T[] {
  const debut = premiereLigneDePage(page, orientation);
  return lignes.slice(debut, debut + lignesParPage(orientation));
}
