// The module screen's record view with its document actions.
import type { StructureDocument } from "../../documents";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import type { DroitsRole } from "../../records/roles";
import { ActionsDocumentsFiche } from "../documents/ActionsDocumentsFiche";
import { ActionsPiecesClient } from "../documents/ActionsPiecesClient";
import type { DocumentsModule } from "./useDocumentsModule";
import { VueFiche } from "./VueFiche";

export function VueFicheEcran(props: {
  module: DefinitionModule;
  fiche: ValeursFiche;
  structure: StructureDocument;
  devise: string;
  droits: DroitsRole;
  documents: DocumentsModule;
  telephone: boolean;
  utilisateur: string;
  /** Invoices are numbered on the owner's device only, outside training. */
  factureAutorisee: boolean;
  onModifier: () => void;
  onSupprimer: () => void;
  onMessage: (message: string) => void;
}) {
  const { module, fiche, documents } = props;
  return (
    <VueFiche
      module={module}
      fiche={fiche}
      devise={props.devise}
      peutEcrire={props.droits.peutEcrire}
      peutSupprimer={props.droits.peutSupprimer}
      onModifier={props.onModifier}
      onSupprimer={props.onSupprimer}
      onWhatsApp={() => void documents.partagerWhatsApp(fiche)}
      actionsDocuments={
        <>
          <ActionsDocumentsFiche
            module={module}
            fiche={fiche}
            structure={props.structure}
            devise={props.devise}
            orientation={documents.orientationFiche}
            onChangerOrientation={documents.setOrientationFiche}
            onOuvrirApercu={() => documents.ouvrirApercuFiche(fiche)}
            onMessage={props.onMessage}
            estTelephone={props.telephone}
          />
          <ActionsPiecesClient
            module={module}
            fiche={fiche}
            structure={props.structure}
            devise={props.devise}
            utilisateur={props.utilisateur}
            factureAutorisee={props.factureAutorisee}
            onMessage={props.onMessage}
          />
        </>
      }
    />
  );
}
