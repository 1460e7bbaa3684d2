// In-app A4 viewer: the document request drawn as A4 sheets (or, on the mobile
// host, as page images of the real PDF) with zoom, pages, full screen,
// orientation switch and the print / save / share / open actions.

import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { dateDuJour } from "../../commun/horloge";
import type { PagePdfNative } from "../hote/detectionHote";
import { partagerFichier, rendrePagesPdf, rendrePagesPdfDisponible } from "../hote/pontHote";
import type { DemandeDocumentA4, Orientation } from "../types";
import { FeuilleA4 } from "./FeuilleA4";
import { bornerPage, nombrePages as compterPages } from "./pagination";
import {
  hauteurContenu,
  tailleCadre,
  tailleFeuille,
  zoomAdopte,
  zoomCandidat,
  zoomMoins,
  zoomPlus,
  type ModeZoom,
} from "./zoom";
import "./visualiseur.css";

/** What `genererPdfBase64` hands back: the result of `genererPdfA4Base64`. */
export type RenduPdfVisualiseur = { ok: true; base64: string } | { ok: false; message?: string };

export interface ProprietesVisualiseurA4 extends Omit<
  DemandeDocumentA4,
  "signable" | "orientation" | "dateDocument"
> {
  dateDocument?: string;
  orientation: Orientation;
  typeDocument: "liste" | "fiche";
  /** PDF of the same request (`genererPdfA4Base64`). */
  genererPdfBase64?: () => Promise<RenduPdfVisualiseur>;
  /** "<module id>-<orientation>.pdf". */
  nomFichierPdf?: string;
  onChangerOrientation: (orientation: Orientation) => void;
  onImprimer: () => Promise<unknown> | void;
  onTelechargerPdf: () => Promise<unknown> | void;
  onOuvrirExterne?: () => Promise<unknown> | void;
  /** Given only when the viewer shows exactly one record: sends its WhatsApp summary. */
  onPartager?: () => Promise<unknown> | void;
  onFermer: () => void;
  /** The caller's last message. */
  statutOperation?: string;
}

/** The two fitted zoom modes and their buttons. */
const MODES_AJUSTES: { mode: ModeZoom; libelle: string; titre: string; testId: string }[] = [
  { mode: "largeur", libelle: "Largeur", titre: "Ajuster à la largeur", testId: "doc-zoom-fit" },
  { mode: "page", libelle: "Page", titre: "Ajuster à la page entière", testId: "doc-zoom-page" },
];

export function VisualiseurA4(p: ProprietesVisualiseurA4) {
  const orientation: Orientation = p.orientation === "landscape" ? "landscape" : "portrait";
  const court = orientation === "landscape" ? "Paysage" : "Portrait";
  const demande: DemandeDocumentA4 = {
    ...p,
    dateDocument: p.dateDocument || dateDuJour(),
    signable: true,
    orientation,
  };
  const feuille = tailleFeuille(orientation);

  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeZoom>("largeur");
  const [pleinEcran, setPleinEcran] = useState(false);
  const [page, setPage] = useState(0);
  const [cadre, setCadre] = useState({ largeur: 794, hauteur: 1123 });
  const [statutLocal, setStatutLocal] = useState("");
  const [pagesNatives, setPagesNatives] = useState<PagePdfNative[]>([]);
  const [renduEnCours, setRenduEnCours] = useState(false);
  const base64Garde = useRef("");
  const zoneRef = useRef<HTMLDivElement>(null);
  const feuilleRef = useRef<HTMLDivElement>(null);
  const boiteRef = useRef<HTMLDivElement>(null);
  const [mesure, setMesure] = useState(0);

  const total = compterPages(p.lignes?.length ?? 0, orientation, pagesNatives.length);
  const pageCourante = bornerPage(page, total);
  const imageNative = pagesNatives[pageCourante];

  // A new orientation or title starts again from the first page, fitted to the width.
  useEffect(() => {
    setPage(0);
    setMode("largeur");
  }, [orientation, p.titre]);

  // Native page images of the real PDF (mobile host only); stale answers are dropped.
  const nombreLignes = p.lignes?.length ?? 0;
  useEffect(() => {
    let actuel = true;
    setPagesNatives([]);
    base64Garde.current = "";
    const generer = p.genererPdfBase64;
    if (!generer || !rendrePagesPdfDisponible()) return undefined;
    setRenduEnCours(true);
    (async () => {
      try {
        const rendu = await generer();
        if (!actuel || !rendu.ok) return;
        base64Garde.current = rendu.base64;
        const reponse = await rendrePagesPdf(
          rendu.base64,
          orientation === "landscape" ? 1400 : 1200,
        );
        if (actuel && reponse.ok && reponse.pages.length > 0) setPagesNatives(reponse.pages);
      } catch {
        // The HTML rendering stays.
      } finally {
        if (actuel) setRenduEnCours(false);
      }
    })();
    return () => {
      actuel = false;
    };
  }, [p.genererPdfBase64, orientation, p.titre, nombreLignes]);

  // Keyboard users land in the viewer, not on the screen underneath.
  useEffect(() => {
    boiteRef.current?.focus();
  }, []);

  // Escape closes the viewer.
  const onFermer = p.onFermer;
  useEffect(() => {
    const clavier = (evenement: KeyboardEvent) => {
      if (evenement.key === "Escape") onFermer();
    };
    document.addEventListener("keydown", clavier);
    return () => document.removeEventListener("keydown", clavier);
  }, [onFermer]);

  // Any resize of the viewing area or the window asks for a new fit.
  useEffect(() => {
    const remesurer = () => setMesure((m) => m + 1);
    window.addEventListener("resize", remesurer);
    const observateur = typeof ResizeObserver === "function" ? new ResizeObserver(remesurer) : null;
    if (zoneRef.current) observateur?.observe(zoneRef.current);
    return () => {
      window.removeEventListener("resize", remesurer);
      observateur?.disconnect();
    };
  }, []);

  useLayoutEffect(() => {
    const zone = zoneRef.current;
    const hauteur = hauteurContenu(
      feuille.largeur,
      feuille.hauteurMin,
      feuilleRef.current?.offsetHeight ?? 0,
      imageNative,
    );
    const candidat = zoomCandidat({
      mode,
      zoom,
      largeurZone: zone?.clientWidth ?? 0,
      hauteurZone: zone?.clientHeight ?? 0,
      largeurFeuille: feuille.largeur,
      hauteurContenu: hauteur,
    });
    const adopte = zoomAdopte(mode, zoom, candidat);
    if (adopte !== zoom) setZoom(adopte);
    const taille = tailleCadre(feuille.largeur, hauteur, adopte);
    if (taille.largeur !== cadre.largeur || taille.hauteur !== cadre.hauteur) setCadre(taille);
  }, [
    mode,
    zoom,
    orientation,
    pageCourante,
    pleinEcran,
    nombreLignes,
    mesure,
    imageNative,
    feuille.largeur,
    feuille.hauteurMin,
    cadre,
  ]);

  const statut =
    statutLocal ||
    p.statutOperation ||
    (renduEnCours ? "Rendu interne du PDF officiel en cours…" : "");

  const avecStatut = async (texte: string, action: () => Promise<unknown> | void) => {
    setStatutLocal(texte);
    try {
      await action();
    } finally {
      setStatutLocal("");
    }
  };

  const partager = async () => {
    if (p.onPartager) {
      await p.onPartager();
      return;
    }
    setStatutLocal("Préparation du partage PDF…");
    try {
      let base64 = base64Garde.current;
      if (!base64 && p.genererPdfBase64) {
        const rendu = await p.genererPdfBase64();
        if (!rendu.ok) throw new Error(rendu.message);
        base64 = rendu.base64;
      }
      if (!base64) throw new Error("PDF indisponible");
      const resultat = await partagerFichier(
        p.nomFichierPdf || `document-zobrix-${orientation}.pdf`,
        "application/pdf",
        base64,
        p.titre,
      );
      setStatutLocal(resultat.message);
    } catch {
      setStatutLocal("Partage PDF impossible.");
    }
  };

  const classeBouton = (actif: boolean) => (actif ? "doc-vis-bouton actif" : "doc-vis-bouton");
  // A step of the zoom buttons leaves the fitted modes.
  const zoomer = (pas: (zoom: number) => number) => {
    setMode("manuel");
    setZoom(pas(zoom));
  };

  return (
    <div class="doc-vis-fond">
      <div
        ref={boiteRef}
        tabIndex={-1}
        role="dialog"
        aria-modal="true"
        aria-label={`Visualiseur PDF A4 : ${p.titre}`}
        data-testid="visualiseur-a4-interne"
        data-pdf-source={imageNative ? "native-pdfrenderer" : "a4-proportionnel"}
        class={pleinEcran ? "doc-vis-boite plein-ecran" : "doc-vis-boite"}
      >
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

        <div class="doc-vis-barre doc-vis-zoom" data-testid="barre-doc-zoom">
          <div role="radiogroup" aria-label="Orientation A4" class="doc-vis-groupe">
            {(["portrait", "landscape"] as const).map((o) => (
              <button
                key={o}
                type="button"
                role="radio"
                aria-checked={orientation === o}
                class={classeBouton(orientation === o)}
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
              onClick={() => zoomer(zoomMoins)}
            >
              −
            </button>
            <span data-testid="doc-zoom-pct" class="doc-vis-pct">
              {Math.round(zoom * 100)} %
            </span>
            <button
              type="button"
              class="doc-vis-bouton"
              aria-label="Zoom avant"
              data-testid="doc-zoom-plus"
              onClick={() => zoomer(zoomPlus)}
            >
              +
            </button>
            {MODES_AJUSTES.map(({ mode: m, libelle, titre, testId }) => (
              <button
                key={m}
                type="button"
                class={classeBouton(mode === m)}
                title={titre}
                data-testid={testId}
                onClick={() => setMode(m)}
              >
                {libelle}
              </button>
            ))}
            <button
              type="button"
              class={classeBouton(pleinEcran)}
              data-testid="doc-plein-ecran"
              onClick={() => setPleinEcran(!pleinEcran)}
            >
              {pleinEcran ? "Réduire" : "Plein écran"}
            </button>
          </div>
          <div class="doc-vis-groupe">
            <button
              type="button"
              class="doc-vis-bouton"
              data-testid="doc-page-prec"
              disabled={pageCourante <= 0}
              onClick={() => setPage(pageCourante - 1)}
            >
              Préc.
            </button>
            <span data-testid="doc-page-ind">
              Page {pageCourante + 1} / {total}
            </span>
            <button
              type="button"
              class="doc-vis-bouton"
              data-testid="doc-page-suiv"
              disabled={pageCourante >= total - 1}
              onClick={() => setPage(pageCourante + 1)}
            >
              Suiv.
            </button>
          </div>
        </div>

        <div class="doc-vis-zone" ref={zoneRef}>
          <div
            class="doc-vis-cadre"
            style={{ width: `${cadre.largeur}px`, height: `${cadre.hauteur}px` }}
          >
            <div
              ref={feuilleRef}
              class="doc-vis-echelle"
              style={{
                width: `${feuille.largeur}px`,
                minHeight: `${feuille.hauteurMin}px`,
                transform: `scale(${zoom})`,
              }}
            >
              {imageNative ? (
                <div
                  class="doc-feuille native"
                  data-testid="apercu-feuille-a4"
                  data-orientation={orientation}
                >
                  <img
                    data-testid="apercu-page-pdf-native"
                    src={imageNative.dataUrl}
                    alt={`Page PDF ${pageCourante + 1} sur ${total} — ${p.titre}`}
                  />
                </div>
              ) : (
                <FeuilleA4
                  demande={demande}
                  orientation={orientation}
                  typeDocument={p.typeDocument}
                  page={pageCourante}
                  nombrePages={total}
                />
              )}
            </div>
          </div>
        </div>

        <div class="doc-vis-barre doc-vis-bas" data-testid="barre-doc-inferieure">
          <p class="doc-vis-statut" role="status" aria-live="polite">
            {statut}
          </p>
          <button
            type="button"
            class="doc-vis-bouton"
            data-testid="apercu-imprimer"
            onClick={() =>
              avecStatut(`Ouverture de la boîte d'impression A4 ${court}…`, p.onImprimer)
            }
          >
            Imprimer
          </button>
          <button
            type="button"
            class="doc-vis-bouton principal"
            data-testid="apercu-telecharger-pdf"
            onClick={() => avecStatut(`Enregistrement du PDF A4 ${court}…`, p.onTelechargerPdf)}
          >
            Enregistrer PDF
          </button>
          {(p.onPartager || p.genererPdfBase64) && (
            <button
              type="button"
              class="doc-vis-bouton"
              data-testid="apercu-partager"
              onClick={partager}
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
              onClick={() => p.onOuvrirExterne?.()}
            >
              Externe
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
