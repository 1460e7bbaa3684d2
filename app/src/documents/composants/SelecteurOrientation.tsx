// Portrait / landscape choice of an A4 document, used in the module list
// toolbar, on the record sheet and in the settings card.

import { orientationRecommandee } from "../preferences/orientation";
import { libelleCourtOrientation } from "../preferences/geometrie";
import type { Orientation } from "../types";
import "./documents.css";

export interface ProprietesSelecteurOrientation {
  valeur: Orientation;
  /** Kind of document ("fiche", "liste", "vierge", …), for the recommended orientation hint. */
  typeDocument: string;
  onChange: (orientation: Orientation) => void;
  compact?: boolean;
  testIdPrefix?: string;
}

export function SelecteurOrientation({
  valeur,
  typeDocument,
  onChange,
  compact = false,
  testIdPrefix = "orientation",
}: ProprietesSelecteurOrientation) {
  const choix: Orientation[] = ["portrait", "landscape"];
  return (
    <div
      role="radiogroup"
      aria-label="Orientation du document A4 (impression et PDF)"
      data-testid={`${testIdPrefix}-selecteur`}
      class={`doc-selecteur-orientation${compact ? " compact" : ""}`}
    >
      <span>Orientation :</span>
      {choix.map((orientation) => (
        <button
          key={orientation}
          type="button"
          role="radio"
          aria-checked={valeur === orientation}
          class={valeur === orientation ? "doc-bouton actif" : "doc-bouton"}
          data-testid={`${testIdPrefix}-${orientation}`}
          onClick={() => onChange(orientation)}
        >
          {libelleCourtOrientation(orientation)}
        </button>
      ))}
      {!compact && (
        <span class="doc-indice">
          (Recommandé : {libelleCourtOrientation(orientationRecommandee(typeDocument))})
        </span>
      )}
    </div>
  );
}
