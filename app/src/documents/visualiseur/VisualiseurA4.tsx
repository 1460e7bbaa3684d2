// In-app A4 viewer: the document request drawn as A4 sheets (or, on the mobile
// host, as page images of the real PDF) with zoom, pages, full screen,
// orientation switch and the print / save / share / open actions. A full-window
// dialog; the native rendering and the zoom are hooks, the bars components.

import { useEffect, useState } from "preact/hooks";
import { dateDuJour } from "../../commun/horloge";
import { Dialogue } from "../../ui/dialogue/Dialogue";
import { partagerFichier } from "../hote/pontHote";
import type { DemandeDocumentA4, Orientation } from "../types";
import {
  BarreActionsVisualiseur,
  BarreReglagesVisualiseur,
  BarreTitreVisualiseur,
} from "./BarresVisualiseur";
import { FeuilleA4 } from "./FeuilleA4";
import { bornerPage, nombrePages as compterPages } from "./pagination";
import { useRenduNatif } from "./useRenduNatif";
import { useZoomVisualiseur } from "./useZoomVisualiseur";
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

export function VisualiseurA4(p: ProprietesVisualiseurA4) {
  const orientation: Orientation = p.orientation === "landscape" ? "landscape" : "portrait";
  const court = orientation === "landscape" ? "Paysage" : "Portrait";
  const demande: DemandeDocumentA4 = {
    ...p,
    dateDocument: p.dateDocument || dateDuJour(),
    signable: true,
    orientation,
  };
  const nombreLignes = p.lignes?.length ?? 0;
  const [pleinEcran, setPleinEcran] = useState(false);
  const [page, setPage] = useState(0);
  const [statutLocal, setStatutLocal] = useState("");
  const { pagesNatives, renduEnCours, base64Garde } = useRenduNatif(
    p.genererPdfBase64,
    orientation,
    p.titre,
    nombreLignes,
  );
  const total = compterPages(nombreLignes, orientation, pagesNatives.length);
  const pageCourante = bornerPage(page, total);
  const imageNative = pagesNatives[pageCourante];
  const zoom = useZoomVisualiseur({
    orientation,
    titre: p.titre,
    pageCourante,
    pleinEcran,
    nombreLignes,
    imageNative,
  });

  // A new orientation or title starts again from the first page.
  useEffect(() => setPage(0), [orientation, p.titre]);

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

  const { feuille, cadre } = zoom;
  return (
    <Dialogue
      titre={`Visualiseur PDF A4 : ${p.titre}`}
      titreMasque
      largeur="pleine"
      classe={pleinEcran ? "doc-vis-boite plein-ecran" : "doc-vis-boite"}
      classeVoile="doc-vis-fond"
      testId="visualiseur-a4-interne"
      fermerSurVoile={false}
      onFermer={p.onFermer}
    >
      <BarreTitreVisualiseur titre={p.titre} onFermer={p.onFermer} />
      <BarreReglagesVisualiseur
        orientation={orientation}
        onChangerOrientation={p.onChangerOrientation}
        zoom={zoom}
        pleinEcran={pleinEcran}
        onBasculerPleinEcran={() => setPleinEcran(!pleinEcran)}
        page={pageCourante}
        total={total}
        onPage={setPage}
      />
      {/* Scrollable by keyboard too: the arrows and Page Down move the sheet. */}
      <div
        class="doc-vis-zone"
        ref={zoom.zoneRef}
        tabIndex={0}
        role="region"
        aria-label={`Aperçu A4 : ${p.titre}`}
        data-pdf-source={imageNative ? "native-pdfrenderer" : "a4-proportionnel"}
      >
        <div
          class="doc-vis-cadre"
          style={{ width: `${cadre.largeur}px`, height: `${cadre.hauteur}px` }}
        >
          <div
            ref={zoom.feuilleRef}
            class="doc-vis-echelle"
            style={{
              width: `${feuille.largeur}px`,
              minHeight: `${feuille.hauteurMin}px`,
              transform: `scale(${zoom.zoom})`,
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
      <BarreActionsVisualiseur
        statut={statut}
        onImprimer={() =>
          void avecStatut(`Ouverture de la boîte d'impression A4 ${court}…`, p.onImprimer)
        }
        onTelechargerPdf={() =>
          void avecStatut(`Enregistrement du PDF A4 ${court}…`, p.onTelechargerPdf)
        }
        onPartager={p.onPartager || p.genererPdfBase64 ? () => void partager() : undefined}
        onOuvrirExterne={p.onOuvrirExterne ? () => void p.onOuvrirExterne?.() : undefined}
      />
    </Dialogue>
  );
}
