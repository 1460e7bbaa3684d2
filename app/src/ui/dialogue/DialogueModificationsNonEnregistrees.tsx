// "Modifications non enregistrées": asked before a changed form is left, by the form
// itself (which also offers to save first) or by the shell before a navigation.
// Escape and the veil keep typing ("Continuer la saisie").
import { Dialogue } from "./Dialogue";

const ORIGINES = {
  formulaire: {
    testId: "modal-protection-saisie",
    texte:
      "Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?",
    quitter: "Abandonner",
    testIdQuitter: "btn-abandonner-saisie",
    testIdContinuer: "btn-continuer-saisie",
  },
  navigation: {
    testId: "modal-protection-nav",
    texte:
      "Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?",
    quitter: "Quitter sans enregistrer",
    testIdQuitter: undefined,
    testIdContinuer: undefined,
  },
} as const;

export type ProprietesModificationsNonEnregistrees = {
  onContinuer: () => void;
  onQuitter: () => void;
} & (
  | { origine: "navigation" }
  | {
      /** The form asks: it offers to save, then leaves on success. */
      origine: "formulaire";
      onEnregistrer: () => void;
      /** A save runs: "Enregistrer" waits. */
      enCours: boolean;
    }
);

export function DialogueModificationsNonEnregistrees(
  props: ProprietesModificationsNonEnregistrees,
) {
  const origine = ORIGINES[props.origine];
  const formulaire = props.origine === "formulaire" ? props : null;
  return (
    <Dialogue
      titre="Modifications non enregistrées"
      testId={origine.testId}
      onFermer={props.onContinuer}
    >
      <p>{origine.texte}</p>
      <div class="boutons-dialogue">
        <button
          type="button"
          class={formulaire ? undefined : "bouton-principal"}
          data-testid={origine.testIdContinuer}
          onClick={props.onContinuer}
        >
          Continuer la saisie
        </button>
        <button
          type="button"
          class={formulaire ? undefined : "bouton-danger"}
          data-testid={origine.testIdQuitter}
          onClick={props.onQuitter}
        >
          {origine.quitter}
        </button>
        {formulaire && (
          <button
            type="button"
            class="bouton-principal"
            data-testid="btn-enregistrer-quitter"
            disabled={formulaire.enCours}
            onClick={formulaire.onEnregistrer}
          >
            Enregistrer
          </button>
        )}
      </div>
    </Dialogue>
  );
}
