// Section "Affichage": form field sliders with a live preview, then the backup
// actions (given by the backup screen when present) and the example records.
import type { ComponentChildren } from "preact";
import { useId } from "preact/hooks";
import { BORNES_ESPACEMENT, BORNES_HAUTEUR } from "../preferences/formulaire";

export function SectionAffichage(props: {
  hauteur: number;
  espacement: number;
  modeTelephone: boolean;
  occupe: boolean;
  onReglages: (hauteur: number, espacement: number) => void;
  onRetablir: () => void;
  onGenererExemples: () => void;
  onEffacerExemples: () => void;
  actionsSauvegarde?: ComponentChildren;
}) {
  const prefixe = useId();
  const unite = props.modeTelephone ? "dp" : "px";
  return (
    <section class="carte-ecran" id="parametres-affichage" aria-labelledby={`${prefixe}-titre`}>
      <h3 class="titre-section" id={`${prefixe}-titre`}>
        Affichage des formulaires, sauvegardes chiffrées et exemples
      </h3>
      <div class="grille-reglages">
        <div class="champ-formulaire">
          <label for={`${prefixe}-hauteur`}>
            Hauteur ({props.hauteur} {unite})
          </label>
          <input
            id={`${prefixe}-hauteur`}
            type="range"
            data-testid="slider-hauteur-champs"
            min={BORNES_HAUTEUR.min}
            max={BORNES_HAUTEUR.max}
            step={1}
            value={props.hauteur}
            onInput={(e) => props.onReglages(Number(e.currentTarget.value), props.espacement)}
          />
        </div>
        <div class="champ-formulaire">
          <label for={`${prefixe}-espacement`}>
            Écart libellé ({props.espacement} {unite})
          </label>
          <input
            id={`${prefixe}-espacement`}
            type="range"
            data-testid="slider-espacement-libelle"
            min={BORNES_ESPACEMENT.min}
            max={BORNES_ESPACEMENT.max}
            step={1}
            value={props.espacement}
            onInput={(e) => props.onReglages(props.hauteur, Number(e.currentTarget.value))}
          />
        </div>
      </div>
      <div class="apercu-reglages" data-testid="apercu-reglages-form">
        <p class="apercu-reglages-titre">Aperçu immédiat (mémorisé pour votre compte)</p>
        <div class="champ-formulaire">
          <label for={`${prefixe}-exemple`}>Exemple de libellé</label>
          <input
            id={`${prefixe}-exemple`}
            type="text"
            readOnly
            value={
              props.modeTelephone
                ? "Saisie 40 dp / 2 dp — compacte et confortable"
                : "Saisie confortable 16 px — hauteur et espacement appliqués"
            }
          />
        </div>
      </div>
      <div class="rangee-boutons">
        <button
          type="button"
          class="bouton-secondaire"
          data-testid="btn-reset-reglages-form"
          onClick={props.onRetablir}
        >
          {props.modeTelephone
            ? "Rétablir par défaut (40 dp / 2 dp)"
            : "Rétablir les valeurs par défaut"}
        </button>
        {props.actionsSauvegarde}
        <button
          type="button"
          class="bouton-secondaire"
          data-testid="btn-generer-exemples"
          disabled={props.occupe}
          onClick={props.onGenererExemples}
        >
          Générer des exemples
        </button>
        <button
          type="button"
          class="bouton-secondaire"
          data-testid="btn-effacer-exemples"
          disabled={props.occupe}
          onClick={props.onEffacerExemples}
        >
          Effacer les exemples
        </button>
      </div>
    </section>
  );
}
