// Fixed page geometry of the two A4 orientations and the orientation labels.

import type { Orientation } from "../types";

export interface GeometriePageA4 {
  orientation: Orientation;
  largeurPt: number;
  hauteurPt: number;
  /** Usable width of the PDF page. */
  largeurUtilePt: number;
  margePt: number;
  /** Print page margin in millimetres. */
  margeCssMm: number;
  /** Columns of a list document. */
  maxColonnes: number;
  /** Fields of a blank form. */
  maxChampsVierge: number;
  /** Default font size of the PDF. */
  taillePolicePt: number;
}

const PORTRAIT: GeometriePageA4 = {
  orientation: "portrait",
  largeurPt: 595.28,
  hauteurPt: 841.89,
  largeurUtilePt: 539,
  margePt: 28,
  margeCssMm: 12,
  maxColonnes: 6,
  maxChampsVierge: 5,
  taillePolicePt: 9,
};

const PAYSAGE: GeometriePageA4 = {
  orientation: "landscape",
  largeurPt: 841.89,
  hauteurPt: 595.28,
  largeurUtilePt: 786,
  margePt: 28,
  margeCssMm: 10,
  maxColonnes: 9,
  maxChampsVierge: 8,
  taillePolicePt: 8.5,
};

/** Geometry of an orientation; anything but "landscape" is portrait. */
export function geometriePage(orientation: unknown): GeometriePageA4 {
  return orientation === "landscape" ? { ...PAYSAGE } : { ...PORTRAIT };
}

/** "Portrait (A4 vertical)" or "Paysage (A4 horizontal)". */
export function libelleOrientation(orientation: unknown): string {
  return orientation === "landscape" ? "Paysage (A4 horizontal)" : "Portrait (A4 vertical)";
}

/** "Portrait" or "Paysage". */
export function libelleCourtOrientation(orientation: unknown): string {
  return orientation === "landscape" ? "Paysage" : "Portrait";
}
