// Focus follows the work: after each change of screen or of module view, focus goes to
// the new screen's heading (or its first field for a form), and the window title names
// the screen.
import { useEffect, useLayoutEffect, useRef } from "preact/hooks";
import { dialogueOuvert } from "../../ui/dialogue/Dialogue";
import { focaliserContenu, titrePage } from "../../ui/focus/focus";

export function useFocusEcran(ecran: {
  /** Changes on every entry into a screen. */
  entree: number;
  /** The module screen's view ("" elsewhere). */
  vue: string;
  titre: string;
  /** A form just opened: its first field rather than the heading. */
  champ: boolean;
}) {
  useEffect(() => {
    document.title = titrePage(ecran.titre);
  }, [ecran.titre]);

  const champ = useRef(ecran.champ);
  champ.current = ecran.champ;
  // Moved as the new screen is put in place, not after it is painted (a frame or more later
  // on a slow phone): a field the user taps at once keeps the focus, instead of what is typed
  // next landing in the form's first field.
  useLayoutEffect(() => {
    // A dialog open over the new screen (a pending conflict) keeps focus.
    if (!dialogueOuvert()) focaliserContenu(champ.current);
  }, [ecran.entree, ecran.vue]);
}
