// The in-app modal dialog every screen uses (never the platform's confirmation box):
// a panel over a veil, named by its title. Escape, and a press on the veil when
// allowed, close it through `onFermer`; with several dialogs open, only the top one
// answers Escape.
import type { ComponentChildren } from "preact";
import { useEffect, useRef } from "preact/hooks";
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
  /** Closing by Escape or the veil; without it the dialog closes only through its buttons. */
  onFermer?: () => void;
  /** A press on the veil closes too (default); false for large working dialogs. */
  fermerSurVoile?: boolean;
  children: ComponentChildren;
}

let compteur = 0;
/** Open dialogs, oldest first: Escape goes to the last one only. */
const ouverts: object[] = [];

export function Dialogue(props: ProprietesDialogue) {
  const idTitre = useRef(`titre-dialogue-${++compteur}`).current;
  const panneau = useRef<HTMLDivElement>(null);
  const fermer = useRef(props.onFermer);
  fermer.current = props.onFermer;

  useEffect(() => {
    // Keyboard users land in the dialog, not on the screen underneath.
    panneau.current?.focus();
    const jeton = {};
    ouverts.push(jeton);
    const surTouche = (evenement: KeyboardEvent) => {
      if (evenement.key !== "Escape" || ouverts[ouverts.length - 1] !== jeton) return;
      if (!fermer.current) return;
      evenement.preventDefault();
      fermer.current();
    };
    document.addEventListener("keydown", surTouche);
    return () => {
      document.removeEventListener("keydown", surTouche);
      ouverts.splice(ouverts.indexOf(jeton), 1);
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
