// The documents the background worker can render, as plain data that can be
// posted to it, and the definition each one gives.

import type { TDocumentDefinitions } from "pdfmake/interfaces";
import {
  construireDefinitionCertificat,
  type DemandeCertificat,
} from "../certificat/definitionCertificat";
import { IDENTITE_EDITEUR } from "../certificat/identiteEditeur";
import type { DemandeDocumentA4 } from "../types";
import { construireDefinitionTableauA4 } from "./definitionTableau";

export type TravailPdf =
  | { type: "tableau"; demande: DemandeDocumentA4 }
  | { type: "certificat"; demande: DemandeCertificat };

export function definitionDuTravail(travail: TravailPdf): TDocumentDefinitions {
  return travail.type === "certificat"
    ? construireDefinitionCertificat(travail.demande, IDENTITE_EDITEUR)
    : construireDefinitionTableauA4(travail.demande);
}
