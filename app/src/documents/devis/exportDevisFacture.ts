// Renders a client quote or invoice off the interface thread and saves or shares it
// through the host bridge like every other document.
import {
  enregistrerPdf,
  type ResultatExportPdf,
  type ResultatGenerationPdf,
} from "../pdf/exportPdf";
import { structurePourPdf } from "../pdf/imagesPdf";
import { rendreTravailBase64 } from "../pdf/rendreEnArrierePlan";
import { detecterHote } from "../hote/detectionHote";
import { enregistrerFichier, ouvrirWhatsApp, partagerFichier } from "../hote/pontHote";
import { texteErreur, type ResultatOperationFichier } from "../types";
import {
  construireDefinitionDevisFacture,
  nomFichierPiece,
  titrePiece,
} from "./definitionDevisFacture";
import { resumePieceWhatsApp, type DemandeDevisFacture } from "./demandeDevisFacture";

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

/**
 * Hands a quote or invoice to the client: on a phone with a share sheet the PDF goes
 * there (WhatsApp among the choices); elsewhere the PDF is saved and WhatsApp opens with
 * the piece's summary, the file to attach named in it.
 */
export async function partagerDevisFacture(
  demande: DemandeDevisFacture,
): Promise<ResultatOperationFichier> {
  const rendu = await genererDevisFactureBase64(demande);
  if (!rendu.ok) return { ok: false, message: rendu.message };
  const nom = nomFichierPiece(demande);
  const hote = detecterHote();
  if (hote.type === "mobile" && typeof hote.plugin.shareFile === "function") {
    return partagerFichier(nom, "application/pdf", rendu.base64, titrePiece(demande));
  }
  const sauvegarde = await enregistrerFichier(nom, "application/pdf", rendu.base64, false);
  if (!sauvegarde.ok) return sauvegarde;
  await ouvrirWhatsApp(resumePieceWhatsApp(demande, nom));
  return {
    ok: true,
    chemin: sauvegarde.chemin,
    message: `WhatsApp s'est ouvert avec le récapitulatif : joignez-y le PDF (${sauvegarde.chemin || nom}) puis appuyez sur Envoyer.`,
  };
}
