// Where keyboard focus goes when the work moves: the screen's heading or first field after
// a change of screen, and what Tab may reach inside an open dialog.
import { NOM_APPLICATION } from "../../commun/identite";

/** The id of the shell's main area, target of the "Aller au contenu" link. */
export const ID_CONTENU = "contenu-principal";

const FOCALISABLES = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type='hidden'])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]:not([tabindex='-1'])",
  "[contenteditable='true']",
].join(",");

const CHAMPS_SAISIE =
  "input:not([disabled]):not([readonly]):not([type='hidden']):not([type='checkbox']):not([type='radio']), select:not([disabled]), textarea:not([disabled]):not([readonly])";

function visible(element: HTMLElement): boolean {
  return typeof element.checkVisibility === "function"
    ? element.checkVisibility({ visibilityProperty: true })
    : !element.closest("[hidden]");
}

/** Controls Tab reaches inside `conteneur`, in document order. */
export function elementsFocalisables(conteneur: HTMLElement): HTMLElement[] {
  return Array.from(conteneur.querySelectorAll<HTMLElement>(FOCALISABLES)).filter(
    (element) => element.tabIndex >= 0 && visible(element),
  );
}

/** Focuses an element that may not be focusable by itself (a heading), without scrolling. */
export function focaliser(element: HTMLElement): void {
  if (element.tabIndex < 0 && !element.hasAttribute("tabindex")) element.tabIndex = -1;
  element.focus({ preventScroll: true });
}

/**
 * Puts focus on the work area's heading, or on its first field when `champ` (a form just
 * opened). True when something inside the area took it.
 */
export function focaliserContenu(champ = false): boolean {
  const zone = document.getElementById(ID_CONTENU);
  if (!zone) return false;
  const premierChamp = champ ? zone.querySelector<HTMLElement>(`form :is(${CHAMPS_SAISIE})`) : null;
  // A heading hidden at this width (the phone's module header) cannot take focus.
  const titre = Array.from(zone.querySelectorAll<HTMLElement>("h1, h2")).find(visible);
  const cible = premierChamp ?? titre ?? zone;
  focaliser(cible);
  return zone.contains(document.activeElement);
}

/** The window's title: the screen's name first, then the product's. */
export function titrePage(titre: string): string {
  return titre ? `${titre} — ${NOM_APPLICATION}` : NOM_APPLICATION;
}
