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
  const nombre = useRef(nombreLignes);
  nombre.current = nombreLignes;
  const planifier = useRef<() => void>(() => undefined);

  useEffect(() => {
    if (!actif) return;
    let demande = 0;
    const mesurer = () => {
      demande = 0;
      const element = corps.current;
      if (!element) return;
      const suivante = calculerFenetre(
        nombre.current,
        hauteurLigne,
        element.getBoundingClientRect().top,
        window.innerHeight || 800,
      );
      setFenetre((actuelle) =>
        actuelle.debut === suivante.debut && actuelle.fin === suivante.fin ? actuelle : suivante,
      );
    };
    // Measured on the next frame, when the browser lays the page out anyway.
    planifier.current = () => {
      if (!demande) demande = requestAnimationFrame(mesurer);
    };
    const surEvenement = () => planifier.current();
    planifier.current();
    window.addEventListener("scroll", surEvenement, { capture: true, passive: true });
    window.addEventListener("resize", surEvenement);
    return () => {
      if (demande) cancelAnimationFrame(demande);
      planifier.current = () => undefined;
      window.removeEventListener("scroll", surEvenement, { capture: true });
      window.removeEventListener("resize", surEvenement);
    };
  }, [actif, hauteurLigne]);

  // A new row count (search, filter) keeps the current window until the next frame.
  useEffect(() => planifier.current(), [nombreLignes]);

  const debut = actif ? Math.min(fenetre.debut, nombreLignes) : 0;
  const fin = actif ? Math.min(Math.max(fenetre.fin, debut), nombreLignes) : nombreLignes;
  return {
    corps,
    debut,
    fin,
    espaceAvant: debut * hauteurLigne,
    espaceApres: (nombreLignes - fin) * hauteurLigne,
  };
}
