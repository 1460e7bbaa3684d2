// Renders a client quote or invoice off the interface thread and saves it through
// the host bridge like every other document.
import {
  enregistrerPdf,
  type ResultatExportPdf,
  type ResultatGenerationPdf,
} from "../pdf/exportPdf";
import { structurePourPdf } from "../pdf/imagesPdf";
import { rendreTravailBase64 } from "../pdf/rendreEnArrierePlan";
import { texteErreur } from "../types";
import { construireDefinitionDevisFacture, nomFichierPiece } from "./definitionDevisFacture";
import type { DemandeDevisFacture } from "./demandeDevisFacture";

/** The PDF of a quote or invoice, not saved (print, share). */
export async function genererDevisFactureBase64(
  demande: DemandeDevisFacture,
): Promise<ResultatGenerationPdf> {
  try {
    const pourPdf = { ...demande, structure: await structurePourPdf(demande.structure) };
    const definition = construireDefinitionDevisFacture(pourPdf);
    const base64 = await rendreTravailBase64({ type: "piece_client", demande: pourPdf });
    return { ok: true, base64, definition };
  } catch (erreur) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(erreur)}` };
  }
}

export async function exporterDevisFacture(
  demande: DemandeDevisFacture,
  ouvrirApres = false,
): Promise<ResultatExportPdf> {
  return enregistrerPdf(
    await genererDevisFactureBase64(demande),
    nomFichierPiece(demande),
    ouvrirApres,
  );
}
