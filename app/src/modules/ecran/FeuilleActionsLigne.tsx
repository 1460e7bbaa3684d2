// Bottom sheet of one phone row's actions, titled with the record's label.
import type { ComponentChildren } from "preact";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { libelleFiche } from "./affichage";
import { Dialogue } from "../../ui/dialogue/Dialogue";

export function FeuilleActionsLigne(props: {
  module: DefinitionModule;
  fiche: ValeursFiche;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  onFermer: () => void;
  onOuvrir: () => void;
  onModifier: () => void;
  onSupprimer: () => void;
  /** A4 preview of the record sheet. */
  onApercu: () => void;
  /** Prints the record sheet. */
  onImprimer: () => void;
  /** The module's own documents (a job's quote and invoice). */
  autresActions?: ComponentChildren;
}) {
  const id = props.module.id;
  return (
    <Dialogue
      titre={libelleFiche(props.fiche)}
      classe="feuille-bas"
      testId={`menu-actions-ligne-${id}`}
      onFermer={props.onFermer}
    >
      <div class="barre-feuille">
        <button type="button" data-testid="btn-retour-actions-ligne" onClick={props.onFermer}>
          Retour
        </button>
        <button type="button" data-testid="btn-fermer-actions-ligne" onClick={props.onFermer}>
          Fermer
        </button>
      </div>
      <div class="actions-feuille">
        <button type="button" data-testid={`action-ouvrir-${id}`} onClick={props.onOuvrir}>
          Ouvrir la fiche détaillée
        </button>
        {props.peutEcrire && (
          <button type="button" data-testid={`modifier-ligne-${id}`} onClick={props.onModifier}>
            Modifier l'enregistrement
          </button>
        )}
        <button type="button" data-testid={`action-pdf-ligne-${id}`} onClick={props.onApercu}>
          Consulter / PDF A4 interne
        </button>
        <button type="button" onClick={props.onImprimer}>
          Imprimer A4
        </button>
        {props.autresActions}
        {props.peutSupprimer && (
          <button type="button" class="bouton-danger" onClick={props.onSupprimer}>
            Supprimer
          </button>
        )}
      </div>
    </Dialogue>
  );
}
