// Back requests (hardware back, Escape, the header's back button) travel as window events.
// The shell answers `RETOUR`: its own layers first, then it offers the request to the open
// layers of the screen through one cancelable event; a layer that closes cancels it.
// Innermost layers (a date field's calendar) listen on the document and so answer before
// the screen itself, which listens on the window.

export const RETOUR = "zobrix-back";
export const RETOUR_COUCHE = "zobrix-back-layer";

export function demanderRetour(): void {
  window.dispatchEvent(new Event(RETOUR));
}

/** Offers a back request to the screen's open layers; true when one of them closed. */
export function proposerRetourAuxCouches(): boolean {
  const demande = new Event(RETOUR_COUCHE, { cancelable: true, bubbles: true });
  return !document.dispatchEvent(demande);
}

/**
 * Answers offered back requests with `fermer`, which closes a layer and tells whether it did.
 * `interieure`: a layer inside the screen (asked before the screen). Returns the unsubscriber.
 */
export function ecouterRetourCouche(fermer: () => boolean, interieure: boolean): () => void {
  const cible: EventTarget = interieure ? document : window;
  const surDemande = (demande: Event) => {
    if (!demande.defaultPrevented && fermer()) demande.preventDefault();
  };
  cible.addEventListener(RETOUR_COUCHE, surDemande);
  return () => cible.removeEventListener(RETOUR_COUCHE, surDemande);
}
