// Document actions of the record view (slot `actionsDocuments`): the sheet
// orientation, "Aperçu", "Imprimer" and "Exporter PDF" ("PDF interne" on phones,
// which opens the preview instead).

import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { dateDuJour } from "../../commun/horloge";
import { SelecteurOrientation } from "../../documents/composants/SelecteurOrientation";
import { memoriserOrientation } from "../../documents/preferences/orientation";
import type { Orientation, StructureDocument } from "../../documents/types";
import { exporterDocumentModule, imprimerDocumentModule } from "./actionsModule";
import { construireDemandeFiche } from "./demandesModule";

export interface ProprietesActionsDocumentsFiche {
  module: DefinitionModule;
  fiche: ValeursFiche;
  structure: StructureDocument;
  devise: string;
  /** Sheet orientation in force on the screen. */
  orientation: Orientation;
  /** The screen keeps the new sheet orientation (it is already stored). */
  onChangerOrientation: (orientation: Orientation) => void;
  /** Opens the A4 preview of this record's sheet. */
  onOuvrirApercu: () => void;
  onMessage: (message: string) => void;
  estTelephone: boolean;
}

export function ActionsDocumentsFiche(p: ProprietesActionsDocumentsFiche) {
  const demande = () =>
    construireDemandeFiche({
      module: p.module,
      fiche: p.fiche,
      orientation: p.orientation,
      structure: p.structure,
      devise: p.devise,
      dateDocument: dateDuJour(),
    });
  return (
    <>
      <SelecteurOrientation
        valeur={p.orientation}
        typeDocument="fiche"
        compact
        testIdPrefix="orientation-fiche"
        onChange={(orientation) => {
          memoriserOrientation("fiche", orientation);
          p.onChangerOrientation(orientation);
        }}
      />
      <button type="button" onClick={p.onOuvrirApercu}>
        Aperçu
      </button>
      <button
        type="button"
        data-testid={`imprimer-${p.module.id}`}
        onClick={async () => p.onMessage((await imprimerDocumentModule(demande())).messageEcran)}
      >
        Imprimer
      </button>
      {p.estTelephone ? (
        <button type="button" onClick={p.onOuvrirApercu}>
          PDF interne
        </button>
      ) : (
        <button
          type="button"
          data-testid={`exporter-pdf-fiche-${p.module.id}`}
          onClick={async () =>
            p.onMessage((await exporterDocumentModule(demande(), p.module.id)).messageEcran)
          }
        >
          Exporter PDF
        </button>
      )}
    </>
  );
}
