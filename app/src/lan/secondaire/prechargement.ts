// A phone reopening its page starts asking for the owner's data at once, beside the
// start-up (bundle, detection, first render): the resume of the stored session takes
// that answer instead of asking again.
import { lireJetonWifi } from "./stockageJeton";
import { lireInstantane, type Recuperer, type ReponseInstantane } from "./transport";

let enCours: { jeton: string; reponse: Promise<ReponseInstantane> } | null = null;

declare global {
  interface Window {
    /** The request the page's small early script (public/prechargement-wifi.js) started. */
    zobrixInstantaneAnticipe?: { jeton: string; reponse: Promise<Response> };
  }
}

/**
 * Starts the snapshot request of a marked page with a stored session token, or takes the one
 * the page's early script started for that token (before the bundle had loaded).
 */
export function prechargerInstantane(marqueurPresent: boolean, recuperer: Recuperer): void {
  const jeton = lireJetonWifi();
  const anticipe = window.zobrixInstantaneAnticipe;
  window.zobrixInstantaneAnticipe = undefined;
  const source: Recuperer = anticipe?.jeton === jeton ? () => anticipe.reponse : recuperer;
  enCours = marqueurPresent && jeton ? { jeton, reponse: lireInstantane(source, jeton) } : null;
}

/** The answer started for `jeton`, handed out once; null when none was started for it. */
export function prendreInstantanePrecharge(jeton: string): Promise<ReponseInstantane> | null {
  const pris = enCours?.jeton === jeton ? enCours.reponse : null;
  enCours = null;
  return pris;
}
