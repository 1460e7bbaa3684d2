// The three back notifications exchanged on the window between the root and its screens.

export const RETOUR = "zobrix-back";
export const RETOUR_CALENDRIER = "zobrix-back-cal";
export const RETOUR_MODULE = "zobrix-back-module";

export function demanderRetour(): void {
  window.dispatchEvent(new Event(RETOUR));
}

export function signalerRetourCalendrier(): void {
  window.dispatchEvent(new Event(RETOUR_CALENDRIER));
}

/** Gives the module screen a chance to close one of its own layers; true when it did. */
export function proposerRetourAuModule(): boolean {
  const notification = new Event(RETOUR_MODULE, { cancelable: true });
  return !window.dispatchEvent(notification);
}

// A date field's calendar pop-up is in the page only while it is open.
export function calendrierOuvert(): boolean {
  return document.querySelector('[data-testid^="calendrier-popover-"]') !== null;
}
