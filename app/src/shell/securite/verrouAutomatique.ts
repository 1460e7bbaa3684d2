// Automatic locks of an open session: inactivity, checked on a period, and a long
// stay in the background, checked when the window comes back.

export const LIMITE_INACTIVITE_PRINCIPAL_MS = 900000;
export const LIMITE_INACTIVITE_SECONDAIRE_MS = 300000;
export const PERIODE_CONTROLE_INACTIVITE_MS = 15000;

export const RAISON_INACTIVITE = "Verrouillage automatique après 15 minutes d'inactivité.";
export const RAISON_ARRIERE_PLAN = "Verrouillage automatique après 15 minutes en arrière-plan.";

export type CauseVerrou = "inactivite" | "arriere_plan";

export interface OptionsVerrouAutomatique {
  limiteMs: number;
  surVerrou: (cause: CauseVerrou) => void;
  maintenant?: () => number;
}

/** Arms both locks; returns the function that disarms them. Fires at most once. */
export function armerVerrouAutomatique({
  limiteMs,
  surVerrou,
  maintenant = () => Date.now(),
}: OptionsVerrouAutomatique): () => void {
  let derniereActivite = maintenant();
  let cacheDepuis: number | null = null;
  let declenche = false;

  const verrouiller = (cause: CauseVerrou) => {
    if (declenche) return;
    declenche = true;
    desarmer();
    surVerrou(cause);
  };
  // Only presses count: moving the mouse or scrolling does not postpone the lock.
  const noterActivite = () => {
    derniereActivite = maintenant();
  };
  const controler = () => {
    if (maintenant() - derniereActivite >= limiteMs) verrouiller("inactivite");
  };
  const surVisibilite = () => {
    if (document.visibilityState === "hidden") {
      cacheDepuis = maintenant();
      return;
    }
    if (cacheDepuis !== null && maintenant() - cacheDepuis >= limiteMs) verrouiller("arriere_plan");
    else cacheDepuis = null;
  };

  const minuterie = setInterval(controler, PERIODE_CONTROLE_INACTIVITE_MS);
  window.addEventListener("pointerdown", noterActivite, true);
  window.addEventListener("keydown", noterActivite, true);
  document.addEventListener("visibilitychange", surVisibilite);

  function desarmer() {
    clearInterval(minuterie);
    window.removeEventListener("pointerdown", noterActivite, true);
    window.removeEventListener("keydown", noterActivite, true);
    document.removeEventListener("visibilitychange", surVisibilite);
  }
  return desarmer;
}
