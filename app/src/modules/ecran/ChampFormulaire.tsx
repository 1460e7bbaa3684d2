// One control of the record form (dates have ChampDate): label with " *" and a
// "?" hint, the control, the hint under it, the error.
import { useState } from "preact/hooks";
import type { DefinitionChamp } from "../../records/catalogue/types";
import { formaterMontant, formaterNombreSaisie, lireNombreSaisi } from "../../commun/montants";
import { texteValeur } from "./recherche";

export interface PresentationChampForm {
  label: string;
  placeholder: string;
  hint: string;
  tooltip: string;
}

export function estCleTelephone(cle: string): boolean {
  return /telephone|tel|whatsapp/i.test(cle);
}

function ChampNumerique(props: {
  champ: DefinitionChamp;
  id: string;
  valeur: unknown;
  placeholder: string;
  decrit?: string;
  invalide: boolean;
  obligatoire: boolean;
  onChange: (valeur: unknown) => void;
}) {
  // While focused the input shows what was typed (so "-" or "1 2" can be typed on the
  // way to a number); every keystroke still stores its reading through lireNombreSaisi.
  const [texteSaisi, setTexteSaisi] = useState<string | null>(null);
  const affiche =
    texteSaisi !== null ? texteSaisi : formaterNombreSaisie(props.valeur, props.champ.type, false);
  return (
    <input
      id={props.id}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      placeholder={props.placeholder}
      required={props.obligatoire}
      aria-required={props.obligatoire}
      aria-invalid={props.invalide}
      aria-describedby={props.decrit}
      value={affiche}
      onFocus={() => setTexteSaisi(formaterNombreSaisie(props.valeur, props.champ.type, true))}
      onBlur={() => setTexteSaisi(null)}
      onInput={(e) => {
        const texte = e.currentTarget.value;
        setTexteSaisi(texte);
        props.onChange(lireNombreSaisi(texte));
      }}
    />
  );
}

export function ChampFormulaire(props: {
  champ: DefinitionChamp;
  presentation: PresentationChampForm;
  valeur: unknown;
  erreur?: string;
  devise: string;
  afficherAide: boolean;
  onChange: (valeur: unknown) => void;
}) {
  const { champ, presentation, valeur, erreur } = props;
  const id = `champ-${champ.cle}`;
  const idAide = `${id}-aide`;
  const idErreur = `${id}-erreur`;
  const decrit =
    [props.afficherAide ? idAide : "", erreur ? idErreur : ""].filter(Boolean).join(" ") ||
    undefined;
  const invalide = Boolean(erreur);
  // The form validates itself (noValidate): these only tell assistive technology.
  const obligatoire = Boolean(champ.obligatoire);
  let controle;
  switch (champ.type) {
    case "select":
    case "statut":
      controle = (
        <select
          id={id}
          required={obligatoire}
          aria-required={obligatoire}
          aria-invalid={invalide}
          aria-describedby={decrit}
          value={texteValeur(valeur)}
          onChange={(e) => props.onChange(e.currentTarget.value)}
        >
          <option value="">Sélectionner...</option>
          {(champ.options ?? []).map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
          {/* A stored value outside the options (import, older data) stays visible and kept. */}
          {texteValeur(valeur) !== "" && !(champ.options ?? []).includes(texteValeur(valeur)) && (
            <option value={texteValeur(valeur)}>{texteValeur(valeur)}</option>
          )}
        </select>
      );
      break;
    case "textarea":
      controle = (
        <textarea
          id={id}
          rows={3}
          placeholder={presentation.placeholder}
          required={obligatoire}
          aria-required={obligatoire}
          aria-invalid={invalide}
          aria-describedby={decrit}
          value={texteValeur(valeur)}
          onInput={(e) => props.onChange(e.currentTarget.value)}
        />
      );
      break;
    case "calcule":
      controle = (
        <input
          id={id}
          type="text"
          readOnly
          class="champ-calcule"
          aria-describedby={decrit}
          value={
            typeof valeur === "number" ? formaterMontant(valeur, props.devise) : texteValeur(valeur)
          }
        />
      );
      break;
    case "entier":
    case "montant":
      controle = (
        <ChampNumerique
          champ={champ}
          id={id}
          valeur={valeur}
          placeholder={presentation.placeholder}
          decrit={decrit}
          invalide={invalide}
          obligatoire={obligatoire}
          onChange={props.onChange}
        />
      );
      break;
    default: {
      const telephone = estCleTelephone(champ.cle);
      controle = (
        <input
          id={id}
          type={telephone ? "tel" : "text"}
          inputMode={telephone ? "tel" : undefined}
          placeholder={presentation.placeholder}
          required={obligatoire}
          aria-required={obligatoire}
          aria-invalid={invalide}
          aria-describedby={decrit}
          value={texteValeur(valeur)}
          onInput={(e) => props.onChange(e.currentTarget.value)}
        />
      );
    }
  }
  return (
    <>
      <div class="entete-champ">
        <label for={id} title={presentation.tooltip}>
          {presentation.label}
          {champ.obligatoire ? " *" : ""}
        </label>
        <span class="marque-aide" title={presentation.hint} aria-hidden="true">
          ?
        </span>
      </div>
      {controle}
      {props.afficherAide && (
        <small id={idAide} class="aide-champ">
          {presentation.hint}
        </small>
      )}
      {erreur && (
        <small id={idErreur} class="erreur-champ" role="alert">
          {erreur}
        </small>
      )}
    </>
  );
}
