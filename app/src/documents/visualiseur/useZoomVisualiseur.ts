// Zoom of the A4 viewer: a fitted mode (width or whole page) or manual steps, refitted on
// every change of page, orientation, content or size of the viewing area.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import type { PagePdfNative } from "../hote/detectionHote";
import type { Orientation } from "../types";
import {
  hauteurContenu,
  tailleCadre,
  tailleFeuille,
  zoomAdopte,
  zoomCandidat,
  type ModeZoom,
} from "./zoom";

export function useZoomVisualiseur(c: {
  orientation: Orientation;
  titre: string;
  pageCourante: number;
  pleinEcran: boolean;
  nombreLignes: number;
  imageNative: PagePdfNative | undefined;
}) {
  const feuille = tailleFeuille(c.orientation);
  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeZoom>("largeur");
  const [cadre, setCadre] = useState({ largeur: 794, hauteur: 1123 });
  const [mesure, setMesure] = useState(0);
  const zoneRef = useRef<HTMLDivElement>(null);
  const feuilleRef = useRef<HTMLDivElement>(null);

  // A new orientation or title is fitted to the width again.
  useEffect(() => setMode("largeur"), [c.orientation, c.titre]);

  // Any resize of the viewing area or the window asks for a new fit.
  useEffect(() => {
    const remesurer = () => setMesure((m) => m + 1);
    window.addEventListener("resize", remesurer);
    const observateur = typeof ResizeObserver === "function" ? new ResizeObserver(remesurer) : null;
    if (zoneRef.current) observateur?.observe(zoneRef.current);
    return () => {
      window.removeEventListener("resize", remesurer);
      observateur?.disconnect();
    };
  }, []);

  useLayoutEffect(() => {
    const zone = zoneRef.current;
    const hauteur = hauteurContenu(
      feuille.largeur,
      feuille.hauteurMin,
      feuilleRef.current?.offsetHeight ?? 0,
      c.imageNative,
    );
    const candidat = zoomCandidat({
      mode,
      zoom,
      largeurZone: zone?.clientWidth ?? 0,
      hauteurZone: zone?.clientHeight ?? 0,
      largeurFeuille: feuille.largeur,
      hauteurContenu: hauteur,
    });
    const adopte = zoomAdopte(mode, zoom, candidat);
    if (adopte !== zoom) setZoom(adopte);
    const taille = tailleCadre(feuille.largeur, hauteur, adopte);
    if (taille.largeur !== cadre.largeur || taille.hauteur !== cadre.hauteur) setCadre(taille);
  }, [
    mode,
    zoom,
    c.orientation,
    c.pageCourante,
    c.pleinEcran,
    c.nombreLignes,
    mesure,
    c.imageNative,
    feuille.largeur,
    feuille.hauteurMin,
    cadre,
  ]);

  return {
    zoom,
    mode,
    setMode,
    /** A step of the zoom buttons leaves the fitted modes. */
    zoomer: (pas: (zoom: number) => number) => {
      setMode("manuel");
      setZoom(pas(zoom));
    },
    cadre,
    feuille,
    zoneRef,
    feuilleRef,
  };
}

export type ZoomVisualiseur = ReturnType<typeof useZoomVisualiseur>;
