// Printing through the host: the mobile host prints the PDF with its own print
// service; everywhere else the HTML print document goes into a hidden frame and
// the web view's print dialog opens on it.

import { maintenantMs } from "../../commun/horloge";
import { texteErreur, type Orientation } from "../types";
import { detecterHote } from "./detectionHote";

export const DELAI_AVANT_IMPRESSION_MS = 180;
export const DELAI_RETRAIT_CADRE_MS = 3000;

function ouvrirImpressionFenetrePrincipale(): void {
  try {
    window.print();
  } catch {
    // No print dialog at all: nothing more can be done from here.
  }
}

function imprimerDansCadreCache(html: string): { ok: boolean; message: string } {
  let cadre: HTMLIFrameElement | null = null;
  try {
    cadre = document.createElement("iframe");
    cadre.setAttribute("aria-hidden", "true");
    // The document runs no script; the frame may only be written by this page (same
    // origin) and open the print dialog (modals).
    cadre.setAttribute("sandbox", "allow-modals allow-same-origin");
    cadre.title = "Impression";
    Object.assign(cadre.style, {
      position: "fixed",
      right: "0",
      bottom: "0",
      width: "0",
      height: "0",
      border: "0",
      visibility: "hidden",
    });
    document.body.appendChild(cadre);
    const doc = cadre.contentWindow?.document ?? cadre.contentDocument;
    if (!doc) throw new Error("cadre sans document");
    doc.open();
    doc.write(html);
    doc.close();
    const cadreImpression = cadre;
    setTimeout(() => {
      try {
        cadreImpression.contentWindow?.focus();
        if (!cadreImpression.contentWindow) throw new Error("cadre fermé");
        cadreImpression.contentWindow.print();
      } catch {
        ouvrirImpressionFenetrePrincipale();
      }
      setTimeout(() => cadreImpression.remove(), DELAI_RETRAIT_CADRE_MS);
    }, DELAI_AVANT_IMPRESSION_MS);
    return { ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." };
  } catch {
    cadre?.remove();
    ouvrirImpressionFenetrePrincipale();
    return { ok: true, message: "Fenêtre d'impression ouverte." };
  }
}

/** Prints a document: the PDF on the mobile host, the HTML page everywhere else. Returns at once. */
export async function imprimerPdfOuHtml(
  pdfBase64: string,
  html: string,
  nomTravail: string,
  orientation: Orientation = "portrait",
): Promise<{ ok: boolean; message: string }> {
  const hote = detecterHote();
  if (hote.type === "mobile") {
    try {
      await hote.plugin.printPdf({
        filename: `print-${maintenantMs()}.pdf`,
        base64: pdfBase64,
        jobName: nomTravail,
        orientation,
      });
      return {
        ok: true,
        message: `Service d'impression Android ouvert (${orientation === "landscape" ? "Paysage" : "Portrait"}).`,
      };
    } catch (erreur) {
      return { ok: false, message: `Impression Android impossible : ${texteErreur(erreur)}` };
    }
  }
  return imprimerDansCadreCache(html);
}
