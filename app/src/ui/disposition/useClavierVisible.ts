// On phones the bottom bar steps aside while the on-screen keyboard is up.
import { useEffect, useState } from "preact/hooks";
import { clavierVisibleParHauteur } from "./disposition";

const DELAI_PERTE_FOCUS_MS = 40;

function estChampSaisie(cible: EventTarget | null): boolean {
  if (!(cible instanceof HTMLElement)) return false;
  if (cible instanceof HTMLTextAreaElement || cible instanceof HTMLSelectElement) return true;
  if (!(cible instanceof HTMLInputElement)) return false;
  return !["checkbox", "radio", "button", "submit", "reset", "range", "file", "color"].includes(
    cible.type,
  );
}

export function useClavierVisible(actif: boolean): boolean {
  const [focusSaisie, setFocusSaisie] = useState(false);
  const [viewportReduit, setViewportReduit] = useState(false);

  useEffect(() => {
    if (!actif) return;
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    const surFocus = (e: FocusEvent) => {
      clearTimeout(minuterie);
      setFocusSaisie(estChampSaisie(e.target));
    };
    // Moving focus between two fields must not flash the bar: the loss waits a moment.
    const surPerte = () => {
      clearTimeout(minuterie);
      minuterie = setTimeout(
        () => setFocusSaisie(estChampSaisie(document.activeElement)),
        DELAI_PERTE_FOCUS_MS,
      );
    };
    const vue = window.visualViewport;
    const surViewport = () =>
      setViewportReduit(
        clavierVisibleParHauteur(vue?.height ?? window.innerHeight, window.innerHeight),
      );
    document.addEventListener("focusin", surFocus);
    document.addEventListener("focusout", surPerte);
    vue?.addEventListener("resize", surViewport);
    return () => {
      clearTimeout(minuterie);
      document.removeEventListener("focusin", surFocus);
      document.removeEventListener("focusout", surPerte);
      vue?.removeEventListener("resize", surViewport);
    };
  }, [actif]);

  return actif && (focusSaisie || viewportReduit);
}
