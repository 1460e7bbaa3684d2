// The in-app modal dialog every screen uses (never the platform's confirmation box):
// a panel over a veil, named by its title. Escape, and a press on the veil when
// allowed, close it through `onFermer`; with several dialogs open, only the top one
// answers Escape. Focus enters the panel, Tab and Shift+Tab cycle inside it, and on
// closing focus goes back to the control that opened it (the screen's heading when
// that control is gone).
import type { ComponentChildren } from "preact";
import { useLayoutEffect, useRef } from "preact/hooks";
import { elementsFocalisables, focaliserContenu } from "../focus/focus";
import "./dialogue.css";

/** Panel width: 400, 480 (default) or 760 px at most, or the whole window. */
export type LargeurDialogue = "etroite" | "normale" | "large" | "pleine";

export interface ProprietesDialogue {
  /** Shown as the heading and read as the dialog's name. */
  titre: string;
  /** The content draws its own heading (e.g. a toolbar): the title only names the dialog. */
  titreMasque?: boolean;
  largeur?: LargeurDialogue;
  /** Extra classes of the panel (e.g. "feuille-bas" for a bottom sheet). */
  classe?: string;
  /** Extra classes of the veil. */
  classeVoile?: string;
  testId?: string;
  /** Id of the panel (menus named by `aria-controls`). */
  id?: string;
  /** Closing by Escape or the veil; without it the dialog closes only through its buttons. */
  onFermer?: () => void;
  /** A press on the veil closes too (default); false for large working dialogs. */
  fermerSurVoile?: boolean;
  children: ComponentChildren;
}

let compteur = 0;
/** Open dialogs, oldest first: Escape goes to the last one only. */
const ouverts: object[] = [];

/** True while a dialog is open: a change of screen then leaves focus where it is. */
export function dialogueOuvert(): boolean {
  return ouverts.length > 0;
}

/** Tab from the last control goes to the first, Shift+Tab from the first to the last. */
function garderTabulation(panneau: HTMLElement, evenement: KeyboardEvent) {
  const elements = elementsFocalisables(panneau);
  const actif = document.activeElement;
  const premier = elements[0];
  const dernier = elements[elements.length - 1];
  let cible: HTMLElement | undefined;
  if (!premier) cible = panneau;
  else if (!(actif instanceof Node) || !panneau.contains(actif))
    cible = evenement.shiftKey ? dernier : premier;
  else if (evenement.shiftKey && (actif === premier || actif === panneau)) cible = dernier;
  else if (!evenement.shiftKey && actif === dernier) cible = premier;
  if (!cible) return;
  evenement.preventDefault();
  cible.focus();
}

/** Back to the opener when it is still on the page, otherwise to the screen's heading. */
function rendreFocus(ouvreur: Element | null, panneau: HTMLElement) {
  const actif = document.activeElement;
  // Something outside already took focus on purpose (a new dialog, a new screen).
  if (actif && actif !== document.body && !panneau.contains(actif)) return;
  if (ouvreur instanceof HTMLElement && ouvreur.isConnected && ouvreur !== document.body) {
    ouvreur.focus({ preventScroll: true });
    if (document.activeElement === ouvreur) return;
  }
  focaliserContenu();
}

export function Dialogue(props: ProprietesDialogue) {
  const idTitre = useRef(`titre-dialogue-${++compteur}`).current;
  const panneau = useRef<HTMLDivElement>(null);
  const fermer = useRef(props.onFermer);
  fermer.current = props.onFermer;

  // As the dialog is put in place, not after it is painted: the opener is still the focused
  // element, and a field of the dialog tapped at once keeps the focus.
  useLayoutEffect(() => {
    const element = panneau.current!;
    const ouvreur = document.activeElement;
    const jeton = {};
    ouverts.push(jeton);
    // Keyboard users land in the dialog, not on the screen underneath.
    element.focus({ preventScroll: true });
    const auDessus = () => ouverts[ouverts.length - 1] === jeton;
    const surTouche = (evenement: KeyboardEvent) => {
      if (!auDessus()) return;
      if (evenement.key === "Tab") garderTabulation(element, evenement);
      if (evenement.key !== "Escape" || !fermer.current) return;
      evenement.preventDefault();
      fermer.current();
    };
    // Focus sent outside by other means (a script, a click through) comes back in.
    const surFocus = (evenement: FocusEvent) => {
      if (!auDessus() || !(evenement.target instanceof Node)) return;
      if (!element.contains(evenement.target)) element.focus({ preventScroll: true });
    };
    document.addEventListener("keydown", surTouche);
    document.addEventListener("focusin", surFocus);
    return () => {
      document.removeEventListener("keydown", surTouche);
      document.removeEventListener("focusin", surFocus);
      ouverts.splice(ouverts.indexOf(jeton), 1);
      rendreFocus(ouvreur, element);
    };
  }, []);

  const largeur = props.largeur ?? "normale";
  return (
    <div
      class={`voile-dialogue ${props.classeVoile ?? ""}`}
      onClick={(e) => {
        if (e.target === e.currentTarget && props.fermerSurVoile !== false) props.onFermer?.();
      }}
    >
      <div
        ref={panneau}
        id={props.id}
        role="dialog"
        aria-modal="true"
        aria-labelledby={props.titreMasque ? undefined : idTitre}
        aria-label={props.titreMasque ? props.titre : undefined}
        tabIndex={-1}
        class={`panneau-dialogue dialogue-${largeur} ${props.classe ?? ""}`}
        data-testid={props.testId}
      >
        {!props.titreMasque && <h2 id={idTitre}>{props.titre}</h2>}
        {props.children}
      </div>
    </div>
  );
}
