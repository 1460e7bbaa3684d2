// Section "Identité": every change goes into the working copy at once; only the
// button stores it.
import { useId } from "preact/hooks";
import { TablePays, libellePays, paysParCode } from "./pays";
import { changerPays, type StructureOrganisation } from "./structure";

type CleTexte = "nomOrganisme" | "villeSignature" | "signataireFonction" | "signataireNom";

export function SectionIdentite(props: {
  structure: StructureOrganisation;
  onModifier: (structure: StructureOrganisation) => void;
  onEnregistrer: () => void;
  occupe: boolean;
}) {
  const { structure, onModifier } = props;
  const prefixe = useId();
  const champTexte = (cle: CleTexte, libelle: string, testId?: string) => (
    <div class="champ-formulaire">
      <label for={`${prefixe}-${cle}`}>{libelle}</label>
      <input
        id={`${prefixe}-${cle}`}
        type="text"
        data-testid={testId}
        aria-required={libelle.endsWith("*") ? "true" : undefined}
        value={structure[cle]}
        onInput={(e) => onModifier({ ...structure, [cle]: e.currentTarget.value })}
      />
    </div>
  );

  return (
    <section class="carte-ecran" id="parametres-identite" aria-labelledby={`${prefixe}-titre`}>
      <h3 class="titre-section" id={`${prefixe}-titre`}>
        Identité de votre entreprise et documents A4
      </h3>
      <div class="grille-reglages">
        {champTexte("nomOrganisme", "Entreprise *", "param-nom-org")}
        <div class="champ-formulaire">
          <label for={`${prefixe}-pays`}>Pays &amp; devise</label>
          <select
            id={`${prefixe}-pays`}
            value={paysParCode(structure.paysCode).code}
            onChange={(e) => onModifier(changerPays(structure, e.currentTarget.value))}
          >
            {TablePays.map((pays) => (
              <option key={pays.code} value={pays.code}>
                {libellePays(pays)}
              </option>
            ))}
          </select>
        </div>
        {champTexte("villeSignature", "Ville signature")}
        {champTexte("signataireFonction", "Fonction")}
        {champTexte("signataireNom", "Signataire")}
        <div class="champ-formulaire champ-large">
          <label for={`${prefixe}-mentions`}>Mentions en-tête A4</label>
          <textarea
            id={`${prefixe}-mentions`}
            rows={3}
            value={structure.mentionsDroite}
            onInput={(e) => onModifier({ ...structure, mentionsDroite: e.currentTarget.value })}
          />
        </div>
      </div>
      <div class="rangee-boutons">
        <button
          type="button"
          class="bouton-principal"
          data-testid="btn-sauver-structure"
          disabled={props.occupe}
          onClick={props.onEnregistrer}
        >
          Enregistrer l'identité
        </button>
      </div>
    </section>
  );
}
