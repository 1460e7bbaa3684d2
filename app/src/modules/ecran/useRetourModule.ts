// The shell's back request, answered by the module screen for its own layers:
// `gerer` closes the top layer (or leaves the form or view) and tells whether it did.
import { useEffect, useRef } from "preact/hooks";
import { ecouterRetourCouche } from "../../ui/retour/notificationsRetour";

export function useRetourModule(gerer: () => boolean): void {
  // Read through a ref: the listener stays the same while the screen's state changes.
  const courant = useRef(gerer);
  courant.current = gerer;
  useEffect(() => ecouterRetourCouche(() => courant.current(), false), []);
}
