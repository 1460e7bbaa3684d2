// A phone reopening its page starts asking for the owner's data at once, beside the
// start-up (bundle, detection, first render): the resume of the stored session takes
// that answer instead of asking again.
import { lireJetonWifi } from "./stockageJeton";
import { lireInstantane, type Recuperer, type ReponseInstantane } from "./transport";

let enCours: { jeton: string; reponse: Promise<ReponseInstantane> } | null = null;

/** Starts the snapshot request of a marked page with a stored session token. */
export function prechargerInstantane(marqueurPresent: boolean, recuperer: Recuperer): void {
  const jeton = lireJetonWifi();
  enCours = marqueurPresent && jeton ? { jeton, reponse: lireInstantane(recuperer, jeton) } : null;
}

/** The answer started for `jeton`, handed out once; null when none was started for it. */
export function prendreInstantanePrecharge(jeton: string): Promise<ReponseInstantane> | null {
  const pris = enCours?.jeton === jeton ? enCours.reponse : null;
  enCours = null;
  return pris;
}
