// The evaluation of one module. The right answers stay in this module's memory:
// options are rendered by index only, so nothing in the page tells them.
import { useMemo, useState } from "preact/hooks";
import { dateLocaleJjMmAaaa, maintenantMs } from "../commun/horloge";
import type { DefinitionModule } from "../records/catalogue/types";
import { questionsModule } from "./banqueQuestions";
import type { ApprenantFormation } from "./EcranFormation";
import {
  corrigerEvaluation,
  messageResultat,
  progressionApresEvaluation,
  type ProgressionModule,
} from "./notation";
import { enregistrerProgression } from "./progressionStockee";

export function QuizFormation(p: {
  module: DefinitionModule;
  apprenant: ApprenantFormation;
  precedente: ProgressionModule | undefined;
  onAnnuler: () => void;
  /** The message to show; the new progress when it was stored. */
  onTermine: (message: string, progression?: ProgressionModule) => void;
}) {
  const questions = useMemo(() => questionsModule(p.module), [p.module]);
  const [reponses, setReponses] = useState<Record<string, number>>({});
  const [envoi, setEnvoi] = useState(false);

  const soumettre = async () => {
    if (envoi) return;
    const correction = corrigerEvaluation(questions, reponses);
    if (!correction.ok) {
      p.onTermine(correction.message);
      return;
    }
    setEnvoi(true);
    try {
      const maintenant = maintenantMs();
      const progression = progressionApresEvaluation(
        p.module.id,
        p.precedente,
        correction.note,
        dateLocaleJjMmAaaa(maintenant),
        maintenant,
      );
      const ecrit = await enregistrerProgression(
        p.apprenant.id,
        p.apprenant.nom,
        p.module.id,
        progression,
      );
      if (!ecrit.ok) p.onTermine(ecrit.message);
      else
        p.onTermine(messageResultat(p.module.nom, correction.bonnes, correction.note), progression);
    } finally {
      setEnvoi(false);
    }
  };

  return (
    <form
      class="carte quiz-formation"
      data-testid="quiz-formation"
      onSubmit={(e) => {
        e.preventDefault();
        void soumettre();
      }}
    >
      <h3>Évaluation vérifiée — {p.module.nom} (notée sur 20)</h3>
      {questions.map((question, i) => (
        <fieldset key={question.id} class="question-formation">
          <legend>
            Question {i + 1}/5 — {question.enonce}
          </legend>
          {question.options.map((option, index) => (
            <label key={index} class="option-formation">
              <input
                type="radio"
                name={`${p.module.id}-${question.id}`}
                checked={reponses[question.id] === index}
                onChange={() => setReponses((r) => ({ ...r, [question.id]: index }))}
              />
              <span>{option}</span>
            </label>
          ))}
        </fieldset>
      ))}
      <div class="rangee-boutons">
        <button type="button" class="bouton-secondaire" onClick={p.onAnnuler}>
          Annuler
        </button>
        <button
          type="submit"
          class="bouton-principal"
          data-testid="soumettre-quiz-formation"
          disabled={envoi}
        >
          Corriger et noter (/20)
        </button>
      </div>
    </form>
  );
}
