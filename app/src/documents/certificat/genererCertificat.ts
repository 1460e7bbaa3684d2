// Issues a certificate or diploma as a PDF saved through the host bridge.

import { enregistrerPdf, rendreDefinition, type ResultatExportPdf } from "../pdf/exportPdf";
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
  try {
    const definition = construireDefinitionCertificat(demande, IDENTITE_EDITEUR);
    return await enregistrerPdf(
      await rendreDefinition(definition),
      nomFichierCertificat(demande),
      false,
    );
  } catch (erreur) {
    return {
      ok: false,
      message: `Erreur export PDF : ${texteErreur(erreur)}`,
      erreurGeneration: true,
    };
  }
}
