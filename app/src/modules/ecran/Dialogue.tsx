// In-app modal dialog (never the platform's confirmation box): a titled panel
// over a veil; a press on the veil counts as closing when the caller allows it.
import type { ComponentChildren } from "preact";
import { useEffect, useRef } from "preact/hooks";

let compteur = 0;

export function Dialogue(props: {
  titre: string;
  testId?: string;
  classe?: string;
  onFermer?: () => void;
  children: ComponentChildren;
}) {
  const idTitre = useRef(`titre-dialogue-${++compteur}`).current;
  const panneau = useRef<HTMLDivElement>(null);
  useEffect(() => {
    panneau.current?.focus();
  }, []);
  return (
    <div
      class="voile-dialogue"
      onClick={(e) => {
        if (e.target === e.currentTarget) props.onFermer?.();
      }}
    >
      <div
        ref={panneau}
        role="dialog"
        aria-modal="true"
        aria-labelledby={idTitre}
        tabIndex={-1}
        class={`panneau-dialogue ${props.classe ?? ""}`}
        data-testid={props.testId}
      >
        <h2 id={idTitre}>{props.titre}</h2>
        {props.children}
      </div>
    </div>
  );
}
