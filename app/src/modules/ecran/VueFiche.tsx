// Record view: every field of one record with its version, and its actions.
import type { ComponentChildren } from "preact";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { presentationChamp } from "../presentation";
import { estAffichageMontant } from "../../records/catalogue";
import { formaterMontant } from "../../commun/montants";
import { BadgeStatut } from "./BadgeStatut";
import { texteValeur } from "./recherche";

/** Heading of the view: first list column's value, or the first 8 characters of the id. */
export function titreVueFiche(module: DefinitionModule, fiche: ValeursFiche): string {
  const premiere = texteValeur(fiche[module.colonnes[0]]).trim();
  return `Fiche ${module.objetCentral} — ${premiere || texteValeur(fiche.id).slice(0, 8)}`;
}

export function VueFiche(props: {
  module: DefinitionModule;
  fiche: ValeursFiche;
  devise: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  onModifier: () => void;
  onSupprimer: () => void;
  onWhatsApp: () => void;
  /** Document actions (preview, print, PDF), added when they exist. */
  actionsDocuments?: ComponentChildren;
}) {
  const { module, fiche, devise } = props;
  const id = module.id;
  const statut = texteValeur(fiche.statut);
  return (
    <article class="vue-fiche">
      <header class="entete-vue-fiche">
        <div>
          <h2>{titreVueFiche(module, fiche)}</h2>
          <p class="version-fiche">Version {texteValeur(fiche.version_enregistrement)}</p>
        </div>
        {statut !== "" && <BadgeStatut statut={statut} />}
      </header>
      <dl class="grille-fiche">
        {module.champs.map((champ) => {
          const valeur = fiche[champ.cle];
          let contenu: ComponentChildren;
          let texte = "";
          if (estAffichageMontant(champ.cle, champ.type))
            contenu = texte = formaterMontant(valeur ?? 0, devise);
          else if (valeur === undefined || valeur === null) contenu = texte = "—";
          else if (champ.type === "statut") contenu = <BadgeStatut statut={valeur} />;
          else contenu = texte = texteValeur(valeur);
          const large = champ.type === "textarea" || texte.length > 26;
          return (
            <div class={`element-fiche${large ? " element-large" : ""}`} key={champ.cle}>
              <dt>{presentationChamp(champ, devise).label}</dt>
              <dd>{contenu}</dd>
            </div>
          );
        })}
      </dl>
      <div class="actions-vue-fiche">
        {props.peutSupprimer && (
          <button
            type="button"
            class="bouton-danger"
            data-testid={`supprimer-fiche-${id}`}
            onClick={props.onSupprimer}
          >
            Supprimer
          </button>
        )}
        {props.peutEcrire && (
          <button
            type="button"
            class="bouton-principal"
            data-testid={`modifier-fiche-${id}`}
            onClick={props.onModifier}
          >
            Modifier
          </button>
        )}
        <button type="button" onClick={props.onWhatsApp}>
          WhatsApp
        </button>
        {props.actionsDocuments}
      </div>
    </article>
  );
}
