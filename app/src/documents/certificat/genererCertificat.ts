// Issues a certificate or diploma as a PDF saved through the host bridge.

import { enregistrerPdf, type ResultatExportPdf } from "../pdf/exportPdf";
import { rendreCertificatBase64 } from "../pdf/rendreEnArrierePlan";
import { texteErreur } from "../types";
import {
  construireDefinitionCertificat,
  nomFichierCertificat,
  type DemandeCertificat,
} from "./definitionCertificat";
import { IDENTITE_EDITEUR } from "./identiteEditeur";

/**
 * Builds, renders and saves the document ("Certificat-ZOBRIX-<ref>.pdf" or
 * "Diplome-ZOBRIX-<ref>.pdf"). The training screen shows `message`: the save's
 * message, or "Erreur export PDF : <text>" when the generator failed.
 */
export async function genererCertificat(demande: DemandeCertificat): Promise<ResultatExportPdf> {
  let definition;
  let base64: string;
  try {
    definition = construireDefinitionCertificat(demande, IDENTITE_EDITEUR);
    base64 = await rendreCertificatBase64(demande);
  } catch (erreur) {
    return {
      ok: false,
      message: `Erreur export PDF : ${texteErreur(erreur)}`,
      definition,
      erreurGeneration: true,
    };
  }
  return enregistrerPdf({ ok: true, base64, definition }, nomFichierCertificat(demande), false);
}
