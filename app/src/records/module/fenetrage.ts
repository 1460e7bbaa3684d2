// Windowing of long lists: only the rows near the visible part of the page are
// rendered, with spacers above and below keeping the scroll height right.
import { useEffect, useRef, useState } from "preact/hooks";

/** Below this many rows every row is rendered. */
export const SEUIL_FENETRAGE = 150;
const MARGE_LIGNES = 12;

export interface Fenetre {
  debut: number;
  fin: number;
}

/**
 * Rows [debut, fin) to render, given where the table's first row sits relative to
 * the top of the viewport (negative once scrolled past) and the viewport's height.
 */
export function calculerFenetre(
  nombreLignes: number,
  hauteurLigne: number,
  hautTableau: number,
  hauteurVue: number,
  marge = MARGE_LIGNES,
): Fenetre {
  if (nombreLignes <= 0) return { debut: 0, fin: 0 };
  const premiere = Math.floor(-hautTableau / hauteurLigne);
  const derniere = Math.ceil((hauteurVue - hautTableau) / hauteurLigne);
  const debut = Math.min(nombreLignes, Math.max(0, premiere - marge));
  const fin = Math.max(debut, Math.min(nombreLignes, derniere + marge));
  return { debut, fin };
}

/**
 * Window of rows of a body element, recomputed on any scroll (captured, so it works
 * whatever element scrolls) and on resize. Short lists get every row.
 */
export function useFenetre(nombreLignes: number, hauteurLigne: number) {
  const corps = useRef<HTMLTableSectionElement>(null);
  const actif = nombreLignes > SEUIL_FENETRAGE;
  const [fenetre, setFenetre] = useState<Fenetre>({ debut: 0, fin: Math.min(nombreLignes, 60) });

  useEffect(() => {
    if (!actif) return;
    let demande = 0;
    const mesurer = () => {
      demande = 0;
      const element = corps.current;
      if (!element) return;
      const suivante = calculerFenetre(
        nombreLignes,
        hauteurLigne,
        element.getBoundingClientRect().top,
        window.innerHeight || 800,
      );
      setFenetre((actuelle) =>
        actuelle.debut === suivante.debut && actuelle.fin === suivante.fin ? actuelle : suivante,
      );
    };
    const planifier = () => {
      if (!demande) demande = requestAnimationFrame(mesurer);
    };
    mesurer();
    window.addEventListener("scroll", planifier, { capture: true, passive: true });
    window.addEventListener("resize", planifier);
    return () => {
      if (demande) cancelAnimationFrame(demande);
      window.removeEventListener("scroll", planifier, { capture: true });
      window.removeEventListener("resize", planifier);
    };
  }, [actif, nombreLignes, hauteurLigne]);

  const { debut, fin } = actif ? fenetre : { debut: 0, fin: nombreLignes };
  return {
    corps,
    debut,
    fin: Math.min(fin, nombreLignes),
    espaceAvant: debut * hauteurLigne,
    espaceApres: Math.max(0, nombreLignes - Math.min(fin, nombreLignes)) * hauteurLigne,
  };
}
