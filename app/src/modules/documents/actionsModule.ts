// Document actions of the module screen and the record view, each returning the
// exact message the screen's status line shows.

import { maintenantMs } from "../../commun/horloge";
import type { DefinitionModule } from "../../records/catalogue/types";
import { dateDuJour } from "../../commun/horloge";
import {
  imprimerDocumentA4,
  type ResultatImpression,
} from "../../documents/impression/imprimerDocument";
import { exporterPdfA4, type ResultatExportPdf } from "../../documents/pdf/exportPdf";
import { libelleOrientation } from "../../documents/preferences/geometrie";
import type { DemandeDocumentA4, Orientation, StructureDocument } from "../../documents/types";
import { construireDemandeFicheVierge } from "./demandesModule";

const orientationDe = (demande: DemandeDocumentA4): Orientation =>
  demande.orientation === "landscape" ? "landscape" : "portrait";

/** Status text after a PDF export: "<message> (<orientation label>)", or the generator error as is. */
export function messageApresExport(resultat: ResultatExportPdf, orientation: Orientation): string {
  const libelle = libelleOrientation(orientation);
  if (resultat.erreurGeneration) return resultat.message;
  if (resultat.message) return `${resultat.message} (${libelle})`;
  return resultat.ok ? `Export PDF terminé (${libelle}).` : "Échec de l'export PDF.";
}

/** Status text after a print: "<message> (<orientation label>)", or the preparation error as is. */
export function messageApresImpression(
  resultat: ResultatImpression,
  orientation: Orientation,
): string {
  const libelle = libelleOrientation(orientation);
  if (resultat.erreurPreparation) return resultat.message;
  if (resultat.message) return `${resultat.message} (${libelle})`;
  return resultat.ok ? `Impression prête (${libelle}).` : "Impression impossible.";
}

/** Status text after a blank form. */
export function messageApresFicheVierge(
  resultat: ResultatExportPdf,
  orientation: Orientation,
): string {
  const libelle = libelleOrientation(orientation);
  if (resultat.erreurGeneration) return resultat.message;
  if (resultat.message) return `${resultat.message} (${libelle})`;
  return resultat.ok ? `Fiche vierge PDF générée (${libelle}).` : "Échec fiche vierge.";
}

/** File name of an export from the module screen: "<module id>-<orientation>-<ms>.pdf". */
export function nomFichierExportModule(idModule: string, orientation: Orientation): string {
  return `${idModule}-${orientation}-${maintenantMs()}.pdf`;
}

/**
 * Exports a list, selection or record-sheet request as "<module id>-<orientation>-<ms>.pdf"
 * ("Exporter PDF sélection", the record view's "Exporter PDF", the viewer's
 * "Enregistrer PDF" and, with `ouvrirApres`, its "Externe").
 */
export async function exporterDocumentModule(
  demande: DemandeDocumentA4,
  idModule: string,
  ouvrirApres = false,
): Promise<ResultatExportPdf & { messageEcran: string }> {
  const o = orientationDe(demande);
  const resultat = await exporterPdfA4(demande, nomFichierExportModule(idModule, o), ouvrirApres);
  return { ...resultat, messageEcran: messageApresExport(resultat, o) };
}

/** Prints a request ("Imprimer", "Imprimer A4", the viewer's "Imprimer"). */
export async function imprimerDocumentModule(
  demande: DemandeDocumentA4,
): Promise<ResultatImpression & { messageEcran: string }> {
  const resultat = await imprimerDocumentA4(demande);
  return { ...resultat, messageEcran: messageApresImpression(resultat, orientationDe(demande)) };
}

/** Blank field form of a module, saved as "fiche-vierge-<module id>-<orientation>.pdf". */
export async function genererFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation,
): Promise<ResultatExportPdf & { messageEcran: string }> {
  const demande = construireDemandeFicheVierge(module, structure, orientation, dateDuJour());
  const resultat = await exporterPdfA4(
    demande,
    `fiche-vierge-${module.id}-${orientation}.pdf`,
    false,
  );
  return { ...resultat, messageEcran: messageApresFicheVierge(resultat, orientation) };
}
