// The A4 viewer's three bars: title with its ways out, settings (orientation, zoom, full
// screen, pages) and the document actions with the status line.
import type { Orientation } from "../types";
import type { ZoomVisualiseur } from "./useZoomVisualiseur";
import { zoomMoins, zoomPlus, type ModeZoom } from "./zoom";

/** The two fitted zoom modes and their buttons. */
const MODES_AJUSTES: { mode: ModeZoom; libelle: string; titre: string; testId: string }[] = [
  { mode: "largeur", libelle: "Largeur", titre: "Ajuster à la largeur", testId: "doc-zoom-fit" },
  { mode: "page", libelle: "Page", titre: "Ajuster à la page entière", testId: "doc-zoom-page" },
];

const classeBouton = (actif: boolean) => (actif ? "doc-vis-bouton actif" : "doc-vis-bouton");

export function BarreTitreVisualiseur(p: { titre: string; onFermer: () => void }) {
  return (
    <div class="doc-vis-barre" data-testid="barre-doc-superieure">
      <button
        type="button"
        class="doc-vis-bouton"
        data-testid="doc-btn-retour"
        aria-label="Retour à l'écran précédent"
        onClick={p.onFermer}
      >
        Retour
      </button>
      <h2 class="doc-vis-titre" title={p.titre}>
        {p.titre}
      </h2>
      <button
        type="button"
        class="doc-vis-bouton"
        data-testid="fermer-apercu"
        aria-label="Fermer le visualiseur documentaire"
        onClick={p.onFermer}
      >
        Fermer
      </button>
    </div>
  );
}

export function BarreReglagesVisualiseur(p: {
  orientation: Orientation;
  onChangerOrientation: (orientation: Orientation) => void;
  zoom: ZoomVisualiseur;
  pleinEcran: boolean;
  onBasculerPleinEcran: () => void;
  page: number;
  total: number;
  onPage: (page: number) => void;
}) {
  const { zoom } = p;
  return (
    <div class="doc-vis-barre doc-vis-zoom" data-testid="barre-doc-zoom">
      <div role="radiogroup" aria-label="Orientation A4" class="doc-vis-groupe">
        {(["portrait", "landscape"] as const).map((o) => (
          <button
            key={o}
            type="button"
            role="radio"
            aria-checked={p.orientation === o}
            class={classeBouton(p.orientation === o)}
            data-testid={`orientation-apercu-${o}`}
            onClick={() => p.onChangerOrientation(o)}
          >
            {o === "landscape" ? "Paysage" : "Portrait"}
          </button>
        ))}
      </div>
      <div class="doc-vis-groupe">
        <button
          type="button"
          class="doc-vis-bouton"
          aria-label="Zoom arrière"
          data-testid="doc-zoom-moins"
          onClick={() => zoom.zoomer(zoomMoins)}
        >
          −
        </button>
        <span data-testid="doc-zoom-pct" class="doc-vis-pct">
          {Math.round(zoom.zoom * 100)} %
        </span>
        <button
          type="button"
          class="doc-vis-bouton"
          aria-label="Zoom avant"
          data-testid="doc-zoom-plus"
          onClick={() => zoom.zoomer(zoomPlus)}
        >
          +
        </button>
        {MODES_AJUSTES.map(({ mode, libelle, titre, testId }) => (
          <button
            key={mode}
            type="button"
            class={classeBouton(zoom.mode === mode)}
            title={titre}
            data-testid={testId}
            onClick={() => zoom.setMode(mode)}
          >
            {libelle}
          </button>
        ))}
        <button
          type="button"
          class={classeBouton(p.pleinEcran)}
          data-testid="doc-plein-ecran"
          onClick={p.onBasculerPleinEcran}
        >
          {p.pleinEcran ? "Réduire" : "Plein écran"}
        </button>
      </div>
      <div class="doc-vis-groupe">
        <button
          type="button"
          class="doc-vis-bouton"
          data-testid="doc-page-prec"
          disabled={p.page <= 0}
          onClick={() => p.onPage(p.page - 1)}
        >
          Préc.
        </button>
        <span data-testid="doc-page-ind">
          Page {p.page + 1} / {p.total}
        </span>
        <button
          type="button"
          class="doc-vis-bouton"
          data-testid="doc-page-suiv"
          disabled={p.page >= p.total - 1}
          onClick={() => p.onPage(p.page + 1)}
        >
          Suiv.
        </button>
      </div>
    </div>
  );
}

export function BarreActionsVisualiseur(p: {
  statut: string;
  onImprimer: () => void;
  onTelechargerPdf: () => void;
  /** Absent: no "Partager" button. */
  onPartager?: () => void;
  onOuvrirExterne?: () => void;
}) {
  return (
    <div class="doc-vis-barre doc-vis-bas" data-testid="barre-doc-inferieure">
      <p class="doc-vis-statut" role="status" aria-live="polite">
        {p.statut}
      </p>
      <button
        type="button"
        class="doc-vis-bouton"
        data-testid="apercu-imprimer"
        onClick={p.onImprimer}
      >
        Imprimer
      </button>
      <button
        type="button"
        class="doc-vis-bouton principal"
        data-testid="apercu-telecharger-pdf"
        onClick={p.onTelechargerPdf}
      >
        Enregistrer PDF
      </button>
      {p.onPartager && (
        <button
          type="button"
          class="doc-vis-bouton"
          data-testid="apercu-partager"
          onClick={p.onPartager}
        >
          Partager
        </button>
      )}
      {p.onOuvrirExterne && (
        <button
          type="button"
          class="doc-vis-bouton"
          data-testid="apercu-ouvrir-externe"
          title="Ouvrir dans une application PDF externe (facultatif)"
          onClick={p.onOuvrirExterne}
        >
          Externe
        </button>
      )}
    </div>
  );
}
