// The module screen's A4 preview, wired as the screen needs it: the request is
// built from the records shown, the orientation change is remembered for the
// preview's kind, and every action reports its screen message through `onMessage`.

import { useMemo } from "preact/hooks";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { resumeFicheWhatsApp } from "../ecran/resumeWhatsApp";
import { dateDuJour } from "../../commun/horloge";
import { ouvrirWhatsApp } from "../../documents/hote/pontHote";
import { genererPdfA4Base64 } from "../../documents/pdf/exportPdf";
import type { ProfilAlignementTableau } from "../../documents/preferences/alignement";
import { memoriserOrientation } from "../../documents/preferences/orientation";
import type { DemandeDocumentA4, Orientation, StructureDocument } from "../../documents/types";
import { VisualiseurA4 } from "../../documents/visualiseur/VisualiseurA4";
import { exporterDocumentModule, imprimerDocumentModule } from "./actionsModule";
import { construireDemandeFiche, construireDemandeListe } from "./demandesModule";

/** What the module screen keeps while a preview is open. */
export interface ApercuOuvert {
  titre: string;
  /** The records: as listed for "liste", the one record for "fiche". */
  cibles: readonly ValeursFiche[];
  typeDocument: "liste" | "fiche";
  orientation: Orientation;
}

export interface ProprietesApercuDocumentModule {
  apercu: ApercuOuvert;
  module: DefinitionModule;
  structure: StructureDocument;
  devise: string;
  profil: ProfilAlignementTableau;
  /** The screen applies the new orientation to its state (list or sheet orientation) and to `apercu`. */
  onChangerOrientation: (orientation: Orientation) => void;
  /** Shows a message in the screen's status line (also shown in the viewer's status line). */
  onMessage: (message: string) => void;
  statutOperation?: string;
  onFermer: () => void;
}

/** Request of an open preview: the list document, or the record sheet of its one record. */
export function demandeApercu(
  apercu: ApercuOuvert,
  module: DefinitionModule,
  structure: StructureDocument,
  devise: string,
  profil: ProfilAlignementTableau,
): DemandeDocumentA4 {
  const dateDocument = dateDuJour();
  if (apercu.typeDocument === "fiche" && apercu.cibles.length > 0) {
    return construireDemandeFiche({
      module,
      fiche: apercu.cibles[0],
      orientation: apercu.orientation,
      structure,
      devise,
      dateDocument,
    });
  }
  return construireDemandeListe({
    module,
    fiches: apercu.cibles,
    titre: apercu.titre,
    orientation: apercu.orientation,
    structure,
    devise,
    profil,
    dateDocument,
  });
}

export function ApercuDocumentModule(p: ProprietesApercuDocumentModule) {
  const { apercu, module, structure, devise, profil, onMessage } = p;
  const demande = useMemo(
    () => ({ ...demandeApercu(apercu, module, structure, devise, profil), titre: apercu.titre }),
    [apercu, module, structure, devise, profil],
  );
  const genererPdfBase64 = useMemo(() => () => genererPdfA4Base64(demande), [demande]);
  const uneFiche = apercu.cibles.length === 1 ? apercu.cibles[0] : null;

  const exporter = async (ouvrirApres: boolean) => {
    onMessage((await exporterDocumentModule(demande, module.id, ouvrirApres)).messageEcran);
  };

  return (
    <VisualiseurA4
      {...demande}
      orientation={apercu.orientation}
      typeDocument={apercu.typeDocument}
      genererPdfBase64={genererPdfBase64}
      nomFichierPdf={`${module.id}-${apercu.orientation}.pdf`}
      statutOperation={p.statutOperation}
      onChangerOrientation={(orientation) => {
        memoriserOrientation(apercu.typeDocument, orientation);
        p.onChangerOrientation(orientation);
      }}
      onImprimer={async () => onMessage((await imprimerDocumentModule(demande)).messageEcran)}
      onTelechargerPdf={() => exporter(false)}
      onOuvrirExterne={() => exporter(true)}
      onPartager={
        uneFiche
          ? async () => {
              await ouvrirWhatsApp(
                resumeFicheWhatsApp(module, uneFiche, structure.nomOrganisme ?? "", devise),
              );
              onMessage("WhatsApp ouvert avec le récapitulatif de la fiche.");
            }
          : undefined
      }
      onFermer={p.onFermer}
    />
  );
}
