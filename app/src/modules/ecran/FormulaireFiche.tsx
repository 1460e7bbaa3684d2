// Record form generated from the module's fields, laid out in rows (wide
// screens) or half/full columns (phones) by the layout rules.
import { useEffect, useMemo, useRef } from "preact/hooks";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import {
  agencerFormulaire,
  attributsChampAgence,
  colonnesMobiles,
  presentationChamp,
} from "../presentation";
import { ChampDate } from "../saisie";
import { ChampFormulaire } from "./ChampFormulaire";
import { texteValeur } from "./recherche";
import type { ErreursChamps } from "./validation";

export interface ProprietesFormulaire {
  module: DefinitionModule;
  /** Displayed values (computed fields evaluated). */
  valeurs: ValeursFiche;
  erreurs: ErreursChamps;
  /** Warnings that do not stop the save, by field key. */
  avertissements?: Readonly<Record<string, string>>;
  /** Saves refused by the field checks so far: each new one focuses the first field in error. */
  refus?: number;
  estNouveau: boolean;
  devise: string;
  telephone: boolean;
  enCours: boolean;
  onChange: (cle: string, valeur: unknown) => void;
  onEnregistrer: () => void;
  onAnnuler: () => void;
  /** Offered on a new record outside training mode only. */
  onEntrainer?: () => void;
}

export function FormulaireFiche(props: ProprietesFormulaire) {
  const { module, valeurs, erreurs, devise } = props;
  const placement = useMemo(() => agencerFormulaire(module.champs), [module]);
  const mobiles = useMemo(() => colonnesMobiles(module.champs, devise), [module, devise]);
  const formulaire = useRef<HTMLFormElement>(null);
  useEffect(() => {
    if (props.refus)
      formulaire.current?.querySelector<HTMLElement>('[aria-invalid="true"]')?.focus();
  }, [props.refus]);
  return (
    <form
      ref={formulaire}
      class="formulaire-fiche"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        props.onEnregistrer();
      }}
    >
      <h2>
        {props.estNouveau ? "Enregistrer" : "Modifier"} — {module.objetCentral}
      </h2>
      {props.estNouveau && props.onEntrainer && (
        <button type="button" class="bouton-secondaire" onClick={props.onEntrainer}>
          S'entraîner sur ce formulaire
        </button>
      )}
      <div class="formulaire-agence">
        {module.champs.map((champ) => {
          const place = placement[champ.cle];
          const reglage = {
            ratioPct: place?.pourcentage ?? 100,
            profilLargeur: place?.profil,
            ligneIndex: place?.ligneIndex,
            mobCol: mobiles[champ.cle] ?? "full",
          };
          if (champ.type === "date")
            return (
              <ChampDate
                key={champ.cle}
                id={champ.cle}
                libelle={champ.libelle}
                valeur={texteValeur(valeurs[champ.cle])}
                obligatoire={Boolean(champ.obligatoire)}
                erreurExterne={erreurs[champ.cle]}
                afficherAide={!props.telephone}
                onChange={(v) => props.onChange(champ.cle, v)}
                {...reglage}
              />
            );
          return (
            <div
              key={champ.cle}
              {...attributsChampAgence(reglage)}
              class="champ-agence champ-formulaire"
            >
              <ChampFormulaire
                champ={champ}
                presentation={presentationChamp(champ, devise)}
                valeur={valeurs[champ.cle]}
                erreur={erreurs[champ.cle]}
                devise={devise}
                afficherAide={!props.telephone}
                onChange={(v) => props.onChange(champ.cle, v)}
              />
              {props.avertissements?.[champ.cle] && (
                <p
                  class="avertissement-champ"
                  role="status"
                  data-testid={`avertissement-${champ.cle}`}
                >
                  {props.avertissements[champ.cle]}
                </p>
              )}
            </div>
          );
        })}
      </div>
      <div class="pied-formulaire">
        <button type="button" onClick={props.onAnnuler}>
          Annuler
        </button>
        <button
          type="submit"
          class="bouton-principal"
          data-testid="bouton-enregistrer"
          disabled={props.enCours}
        >
          {props.estNouveau ? "Enregistrer" : "Mettre à jour"}
        </button>
      </div>
    </form>
  );
}
