// Who signs a document and with which imported marks; shared by the PDF, the
// print document and the viewer so the three agree.

import type { StructureDocument } from "../types";

export interface TextesSignature {
  /** "Fait à <place>, le <date>". */
  faitA: string;
  fonction: string;
  /** Title and name of the signatory, empty when neither is known. */
  ligneNom: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
}

const LIEU_VIDE = "________";

export function textesSignature(
  structure: StructureDocument,
  dateDocument: string,
): TextesSignature {
  const lieu = (structure.villeSignature ?? "").trim() || LIEU_VIDE;
  const fonction = (structure.signataireFonction ?? "").trim() || "Le Responsable";
  const ligneNom = [structure.signataireTitre, structure.signataireNom]
    .map((partie) => (partie ?? "").trim())
    .filter(Boolean)
    .join(" ");
  return {
    faitA: `Fait à ${lieu}, le ${dateDocument}`,
    fonction,
    ligneNom,
    signatureDataUrl:
      structure.apposerSignature && structure.signatureDataUrl
        ? structure.signatureDataUrl
        : undefined,
    cachetDataUrl:
      structure.apposerCachet && structure.cachetDataUrl ? structure.cachetDataUrl : undefined,
  };
}
