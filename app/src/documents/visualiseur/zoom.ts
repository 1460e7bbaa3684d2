// Fitting and zoom arithmetic of the A4 viewer. Pure: the component measures,
// these functions decide.

import type { Orientation } from "../types";

export type ModeZoom = "largeur" | "page" | "manuel";

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
const PAS_ZOOM = 0.12;
const ECART_ADOPTION = 0.004;

/** Sheet size in CSS pixels: its width and its minimum height. */
export function tailleFeuille(orientation: Orientation): { largeur: number; hauteurMin: number } {
  return orientation === "landscape"
    ? { largeur: 1123, hauteurMin: 794 }
    : { largeur: 794, hauteurMin: 1123 };
}

const arrondir = (valeur: number, decimales: number) => {
  const facteur = 10 ** decimales;
  return Math.round(valeur * facteur) / facteur;
};
const borner = (zoom: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));

/** Height of the content to fit: the native page image's height at sheet width, else the rendered sheet. */
export function hauteurContenu(
  largeurFeuille: number,
  hauteurMinimale: number,
  hauteurRendue: number,
  imageNative?: { widthPx: number; heightPx: number },
): number {
  if (imageNative)
    return Math.round((largeurFeuille * imageNative.heightPx) / Math.max(1, imageNative.widthPx));
  return Math.max(hauteurMinimale, hauteurRendue);
}

export interface MesuresZoom {
  mode: ModeZoom;
  zoom: number;
  largeurZone: number;
  hauteurZone: number;
  largeurFeuille: number;
  hauteurContenu: number;
}

/** Zoom the mode asks for, within [0.2, 2]; manual mode keeps the current zoom. */
export function zoomCandidat(m: MesuresZoom): number {
  const largeurDispo = Math.max(240, m.largeurZone - 20);
  const hauteurDispo = Math.max(240, m.hauteurZone - 20);
  let candidat = m.zoom;
  if (m.mode === "largeur") candidat = arrondir(Math.min(1, largeurDispo / m.largeurFeuille), 4);
  if (m.mode === "page") {
    candidat = arrondir(
      Math.min(1, largeurDispo / m.largeurFeuille, hauteurDispo / m.hauteurContenu),
      4,
    );
  }
  return borner(candidat);
}

/** Outside manual mode a candidate replaces the zoom only when it differs by more than 0.004. */
export function zoomAdopte(mode: ModeZoom, zoom: number, candidat: number): number {
  if (mode === "manuel") return zoom;
  return Math.abs(candidat - zoom) > ECART_ADOPTION ? candidat : zoom;
}

/** Size of the frame holding the scaled sheet. */
export function tailleCadre(
  largeurFeuille: number,
  hauteur: number,
  zoom: number,
): { largeur: number; hauteur: number } {
  return { largeur: Math.ceil(largeurFeuille * zoom), hauteur: Math.ceil(hauteur * zoom) };
}

/** "−": 0.12 less, never under 20 %. */
export function zoomMoins(zoom: number): number {
  return arrondir(Math.max(ZOOM_MIN, zoom - PAS_ZOOM), 3);
}

/** "+": 0.12 more, never over 200 %. */
export function zoomPlus(zoom: number): number {
  return arrondir(Math.min(ZOOM_MAX, zoom + PAS_ZOOM), 3);
}
