// The documents the background worker can render, as plain data that can be
// posted to it, and the definition each one gives.

import type { TDocumentDefinitions } from "pdfmake/interfaces";
import {
  construireDefinitionCertificat,
  type DemandeCertificat,
} from "../certificat/definitionCertificat";
import { IDENTITE_EDITEUR } from "../certificat/identiteEditeur";
import { construireDefinitionDevisFacture } from "../devis/definitionDevisFacture";
import type { DemandeDevisFacture } from "../devis/demandeDevisFacture";
import type { DemandeDocumentA4 } from "../types";
import { construireDefinitionTableauA4 } from "./definitionTableau";

export type TravailPdf =
  | { type: "tableau"; demande: DemandeDocumentA4 }
  | { type: "certificat"; demande: DemandeCertificat }
  | { type: "piece_client"; demande: DemandeDevisFacture };

export function definitionDuTravail(travail: TravailPdf): TDocumentDefinitions {
  switch (travail.type) {
    case "certificat":
      return construireDefinitionCertificat(travail.demande, IDENTITE_EDITEUR);
    case "piece_client":
      return construireDefinitionDevisFacture(travail.demande);
    case "tableau":
      return construireDefinitionTableauA4(travail.demande);
  }
}
