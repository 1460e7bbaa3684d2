// Heading of the module screen and, in the form and record view, the context bar
// with its way back to the list.
import type { DefinitionModule } from "../../records/catalogue/types";
import type { VueModule } from "./EcranModule";

export function EnteteEcranModule(props: {
  module: DefinitionModule;
  vue: VueModule;
  /** Edited record or new one (form view). */
  edition: boolean;
  telephone: boolean;
  onFermerSousVue: () => void;
}) {
  const { module, vue } = props;
  const titreContexte =
    vue === "fiche"
      ? `Fiche · ${module.objetCentral}`
      : `${props.edition ? "Modifier" : "Nouveau"} · ${module.objetCentral}`;
  return (
    <>
      <header class="entete-module">
        <h1>{module.nom}</h1>
        {vue !== "liste" && !props.telephone && (
          <button type="button" class="bouton-secondaire" onClick={props.onFermerSousVue}>
            Retour à la liste
          </button>
        )}
      </header>
      {vue !== "liste" && (
        <div class="barre-contextuelle-module" data-testid="barre-contextuelle-module">
          <button type="button" data-testid="btn-retour-vue-module" onClick={props.onFermerSousVue}>
            Retour
          </button>
          <strong>{titreContexte}</strong>
          <button type="button" data-testid="btn-fermer-vue-module" onClick={props.onFermerSousVue}>
            {vue === "formulaire" ? "Annuler" : "Fermer"}
          </button>
        </div>
      )}
    </>
  );
}
