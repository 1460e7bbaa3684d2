// Confirmation of a delete; every delete of the module screen goes through it.
import { Dialogue } from "../../ui/dialogue/Dialogue";

export function DialogueSuppression(props: {
  cible: string;
  enCours: boolean;
  onAnnuler: () => void;
  onConfirmer: () => void;
}) {
  return (
    <Dialogue titre="Confirmer la suppression" onFermer={props.onAnnuler}>
      <p>
        Voulez-vous supprimer définitivement {props.cible} ? Cette opération est enregistrée dans le
        journal d'audit SHA-256.
      </p>
      <div class="boutons-dialogue">
        <button type="button" onClick={props.onAnnuler}>
          Annuler
        </button>
        <button
          type="button"
          class="bouton-danger"
          data-testid="confirmer-suppression"
          disabled={props.enCours}
          onClick={props.onConfirmer}
        >
          Confirmer la suppression
        </button>
      </div>
    </Dialogue>
  );
}
