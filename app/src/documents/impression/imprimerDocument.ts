// Printing an A4 table document: the PDF (for the mobile print service) and the
// HTML page (for the web view's print dialog) are built from the same request.

import type { TDocumentDefinitions } from "pdfmake/interfaces";
import { detecterHote } from "../hote/detectionHote";
import { imprimerPdfOuHtml } from "../hote/impressionHote";
import { construireDefinitionTableauA4 } from "../pdf/definitionTableau";
import { structurePourPdf } from "../pdf/imagesPdf";
import { rendreTableauA4Base64 } from "../pdf/rendreEnArrierePlan";
import { texteErreur, type DemandeDocumentA4, type Orientation } from "../types";
import { construireDocumentImpressionHtml } from "./documentImpressionHtml";

export interface ResultatImpression {
  ok: boolean;
  message: string;
  definition?: TDocumentDefinitions;
  /** True when the document could not be built: the message is then "Erreur impression : <text>". */
  erreurPreparation?: boolean;
}

/**
 * Prints a request in its orientation. Only the mobile print service reads the
 * PDF bytes, so they are rendered only there: elsewhere the print dialog opens
 * without waiting for the generator (seconds on long lists).
 */
export async function imprimerDocumentA4(demande: DemandeDocumentA4): Promise<ResultatImpression> {
  const o: Orientation = demande.orientation === "landscape" ? "landscape" : "portrait";
  const avecOrientation = { ...demande, orientation: o };
  let definition: TDocumentDefinitions;
  let html: string;
  try {
    definition = construireDefinitionTableauA4(avecOrientation);
    html = construireDocumentImpressionHtml(avecOrientation);
  } catch (erreur) {
    return {
      ok: false,
      erreurPreparation: true,
      message: `Erreur impression : ${texteErreur(erreur)}`,
    };
  }
  let pdfBase64 = "";
  if (detecterHote().type === "mobile") {
    try {
      const pourPdf = {
        ...avecOrientation,
        structure: await structurePourPdf(avecOrientation.structure),
      };
      pdfBase64 = await rendreTableauA4Base64(pourPdf);
    } catch (erreur) {
      return {
        ok: false,
        erreurPreparation: true,
        message: `Erreur impression : ${texteErreur(erreur)}`,
        definition,
      };
    }
  }
  const resultat = await imprimerPdfOuHtml(pdfBase64, html, demande.titre, o);
  return { ...resultat, definition };
}
