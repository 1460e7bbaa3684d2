// Record form generated from the module's fields, laid out in rows (wide
// screens) or half/full columns (phones) by the layout rules.
import { useMemo } from "preact/hooks";
import type { DefinitionModule, ValeursFiche } from "../catalogue/types";
import { agencerFormulaire, colonnesMobiles, presentationChamp } from "../presentation";
import { ChampFormulaire } from "./ChampFormulaire";
import type { ErreursChamps } from "./validation";

export interface ProprietesFormulaire {
  module: DefinitionModule;
  /** Displayed values (computed fields evaluated). */
  valeurs: ValeursFiche;
  erreurs: ErreursChamps;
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
  const lignes = useMemo(() => {
    const parLigne: string[][] = [];
    for (const champ of module.champs) {
      const index = placement[champ.cle]?.ligneIndex ?? parLigne.length;
      (parLigne[index] ??= []).push(champ.cle);
    }
    return parLigne.filter(Boolean);
  }, [module, placement]);

  return (
    <form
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
      {lignes.map((cles, ligneIndex) => (
        <div class="ligne-formulaire" key={ligneIndex}>
          {cles.map((cle) => {
            const champ = module.champs.find((c) => c.cle === cle);
            if (!champ) return null;
            const place = placement[cle];
            const mobCol = mobiles[cle] ?? "full";
            const pourcentage = place?.pourcentage ?? 100;
            const classe = `champ-formulaire champ-${mobCol === "half" ? "demi" : "plein"}${
              place?.profil === "compact" ? " champ-compact" : ""
            }`;
            return (
              <div class={classe} key={cle} style={{ "--pct": `${pourcentage}%` }}>
                <ChampFormulaire
                  champ={champ}
                  presentation={presentationChamp(champ, devise)}
                  valeur={valeurs[cle]}
                  erreur={erreurs[cle]}
                  devise={devise}
                  afficherAide={!props.telephone}
                  onChange={(v) => props.onChange(cle, v)}
                />
              </div>
            );
          })}
        </div>
      ))}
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
