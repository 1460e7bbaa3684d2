// Rendering and saving A4 table documents. Failures come back as result
// records carrying the French message the screen shows.

import type { TDocumentDefinitions } from "pdfmake/interfaces";
import { enregistrerFichier } from "../hote/pontHote";
import { texteErreur, type DemandeDocumentA4, type ResultatOperationFichier } from "../types";
import { structurePourPdf } from "./imagesPdf";
import { rendreTableauA4Base64 } from "./rendreEnArrierePlan";

export type ResultatGenerationPdf =
  | { ok: true; base64: string; definition?: TDocumentDefinitions }
  | { ok: false; message: string; definition?: TDocumentDefinitions };

export interface ResultatExportPdf extends ResultatOperationFichier {
  definition?: TDocumentDefinitions;
  /** True when the generator failed: the message is then "Erreur export PDF : <text>". */
  erreurGeneration?: boolean;
}

/**
 * PDF of a request without saving it (preview, print, share). The definition is
 * built where the PDF is rendered (off the interface thread when possible): for a
 * long list, building it here as well froze the interface for nothing.
 */
export async function genererPdfA4Base64(
  demande: DemandeDocumentA4,
): Promise<ResultatGenerationPdf> {
  try {
    const pourPdf = { ...demande, structure: await structurePourPdf(demande.structure) };
    return { ok: true, base64: await rendreTableauA4Base64(pourPdf) };
  } catch (erreur) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(erreur)}` };
  }
}

/** "<name>.pdf", without doubling an extension already there (any case). */
export function nomFichierPdf(nomFichier: string): string {
  return /\.pdf$/i.test(nomFichier) ? nomFichier : `${nomFichier}.pdf`;
}

/** Saves a rendered PDF through the host bridge and keeps the definition alongside. */
export async function enregistrerPdf(
  rendu: ResultatGenerationPdf,
  nomFichier: string,
  ouvrirApres: boolean,
): Promise<ResultatExportPdf> {
  if (!rendu.ok)
    return {
      ok: false,
      message: rendu.message,
      definition: rendu.definition,
      erreurGeneration: true,
    };
  const sauvegarde = await enregistrerFichier(
    nomFichierPdf(nomFichier),
    "application/pdf",
    rendu.base64,
    ouvrirApres,
  );
  return { ...sauvegarde, definition: rendu.definition };
}

/** Builds, renders and saves an A4 table document. */
export async function exporterPdfA4(
  demande: DemandeDocumentA4,
  nomFichier: string,
  ouvrirApres = false,
): Promise<ResultatExportPdf> {
  return enregistrerPdf(await genererPdfA4Base64(demande), nomFichier, ouvrirApres);
}
