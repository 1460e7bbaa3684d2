// Page images of the real PDF, drawn by the mobile host when it can: asked again for a new
// orientation, title or list, stale answers dropped. The PDF text is kept for sharing.
import { useEffect, useRef, useState } from "preact/hooks";
import type { PagePdfNative } from "../hote/detectionHote";
import { rendrePagesPdf, rendrePagesPdfDisponible } from "../hote/pontHote";
import type { Orientation } from "../types";
import type { RenduPdfVisualiseur } from "./VisualiseurA4";

export function useRenduNatif(
  genererPdfBase64: (() => Promise<RenduPdfVisualiseur>) | undefined,
  orientation: Orientation,
  titre: string,
  nombreLignes: number,
) {
  const [pagesNatives, setPagesNatives] = useState<PagePdfNative[]>([]);
  const [renduEnCours, setRenduEnCours] = useState(false);
  const base64Garde = useRef("");

  useEffect(() => {
    let actuel = true;
    setPagesNatives([]);
    base64Garde.current = "";
    if (!genererPdfBase64 || !rendrePagesPdfDisponible()) return undefined;
    setRenduEnCours(true);
    (async () => {
      try {
        const rendu = await genererPdfBase64();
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
  }, [genererPdfBase64, orientation, titre, nombreLignes]);

  return { pagesNatives, renduEnCours, base64Garde };
}
