// The five evaluation questions of a module, built from its catalogue entry so
// that a new module gets its quiz without any text written for it.
import type { DefinitionModule } from "../records/catalogue/types";

export interface QuestionEvaluation {
  id: string;
  enonce: string;
  /** Three options in a fixed order. */
  options: readonly [string, string, string];
  /** Index of the right option, from 0. Kept out of the page: only the scoring reads it. */
  bonneIndex: number;
}

/** Points per right answer; five questions make 20. */
export const POINTS_PAR_BONNE_REPONSE = 4;
/** Score from which a module is passed. */
export const SEUIL_REUSSITE = 14;
export const NOMBRE_QUESTIONS = 5;

/** Label of the first required field, else of the first field, else "Référence". */
export function champRepere(module: DefinitionModule): string {
  const requis = module.champs.find((champ) => champ.obligatoire);
  return (requis ?? module.champs[0])?.libelle ?? "Référence";
}

/** Name of the module's first document, else "Document <nom> A4". */
export function documentRepere(module: DefinitionModule): string {
  return module.documents[0]?.nom ?? `Document ${module.nom} A4`;
}

export function questionsModule(module: DefinitionModule): QuestionEvaluation[] {
  const m = module.nom;
  return [
    {
      id: "q1",
      enonce: `Quel objet métier principal gère le module « ${m} » ?`,
      options: [module.objetCentral, "Un compte cloud distant", "Un réglage d'imprimante système"],
      bonneIndex: 0,
    },
    {
      id: "q2",
      enonce: `Lequel de ces champs appartient au formulaire du module « ${m} » ?`,
      options: ["Clé API distante", champRepere(module), "Mot de passe serveur"],
      bonneIndex: 1,
    },
    {
      id: "q3",
      enonce: "Quel document officiel ce module permet-il d'éditer ?",
      options: ["Aucun document", documentRepere(module), "Une page web externe"],
      bonneIndex: 1,
    },
    {
      id: "q4",
      enonce: "Où sont enregistrées vos données saisies en mode formation ?",
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        "Sur un serveur externe sur Internet",
      ],
      bonneIndex: 0,
    },
    {
      id: "q5",
      enonce:
        "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        "Attendre une connexion Internet obligatoire",
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        "Supprimer la base locale avant chaque saisie",
      ],
      bonneIndex: 1,
    },
  ];
}
