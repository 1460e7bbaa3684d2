// Asked when a changed form is left: keep typing, abandon, or save first.
import { Dialogue } from "./Dialogue";

export function DialogueModificationsNonEnregistrees(props: {
  enCours: boolean;
  onContinuer: () => void;
  onAbandonner: () => void;
  onEnregistrer: () => void;
}) {
  return (
    <Dialogue
      titre="Modifications non enregistrées"
      testId="modal-protection-saisie"
      onFermer={props.onContinuer}
    >
      <p>
        Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter
        ou abandonner vos modifications ?
      </p>
      <div class="boutons-dialogue">
        <button type="button" data-testid="btn-continuer-saisie" onClick={props.onContinuer}>
          Continuer la saisie
        </button>
        <button type="button" data-testid="btn-abandonner-saisie" onClick={props.onAbandonner}>
          Abandonner
        </button>
        <button
          type="button"
          class="bouton-principal"
          data-testid="btn-enregistrer-quitter"
          disabled={props.enCours}
          onClick={props.onEnregistrer}
        >
          Enregistrer
        </button>
      </div>
    </Dialogue>
  );
}
