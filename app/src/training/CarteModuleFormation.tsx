// One module's card on the training screen: practice, evaluation, certificate.
import type { DefinitionModule } from "../records/catalogue/types";
import { estReussi, type ProgressionModule } from "./notation";

function badge(progression: ProgressionModule | undefined): { texte: string; classe: string } {
  if (typeof progression?.note !== "number")
    return { texte: "À commencer", classe: "badge-neutre" };
  return estReussi(progression.note)
    ? { texte: "Réussi", classe: "badge-reussi" }
    : { texte: "À reprendre", classe: "badge-a-reprendre" };
}

export function CarteModuleFormation(p: {
  module: DefinitionModule;
  progression: ProgressionModule | undefined;
  fichesFormation: number;
  entrainer: () => void;
  evaluer: () => void;
  ouvrirCertificat: (progression: ProgressionModule) => void;
}) {
  const { module, progression } = p;
  const note = progression?.note;
  const etat = badge(progression);
  return (
    <article class="carte carte-module-formation" data-testid={`carte-formation-${module.id}`}>
      <div class="entete-carte-formation">
        <h3>{module.nom}</h3>
        <span class={`badge-formation ${etat.classe}`}>{etat.texte}</span>
      </div>
      <p>
        Exercice guidé sur « {module.objetCentral} » · Fiches d'entraînement créées :{" "}
        {p.fichesFormation} · Note : {typeof note === "number" ? `${note}/20` : "À évaluer"}
      </p>
      <div class="rangee-boutons">
        <button type="button" class="bouton-principal" onClick={p.entrainer}>
          S'entraîner en mode formation
        </button>
        <button
          type="button"
          class="bouton-secondaire"
          data-testid={`evaluer-${module.id}`}
          onClick={p.evaluer}
        >
          Passer l'évaluation (/20)
        </button>
        {progression && estReussi(note) && (
          <button
            type="button"
            class="bouton-secondaire"
            data-testid={`certificat-${module.id}`}
            onClick={() => p.ouvrirCertificat(progression)}
          >
            Certificat officiel
          </button>
        )}
      </div>
    </article>
  );
}
