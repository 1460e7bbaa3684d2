// Section "Devis et factures": how long a client quote holds and how the
// organisation is paid, both printed on the quotes and invoices of the jobs.
import { useId, useLayoutEffect, useState } from "preact/hooks";
import { lireValiditeDevis, VALIDITE_DEVIS_MAX, type StructureOrganisation } from "./structure";

export const MESSAGE_VALIDITE_INVALIDE = `La validité d'un devis est un nombre entier de jours, de 1 à ${VALIDITE_DEVIS_MAX}.`;

export function SectionPiecesClient(props: {
  structure: StructureOrganisation;
  onModifier: (structure: StructureOrganisation) => void;
  onEnregistrer: () => void;
  onMessage: (message: string) => void;
  occupe: boolean;
}) {
  const { structure, onModifier } = props;
  const prefixe = useId();
  // The text as typed: a half-typed figure must not be replaced by the stored one. Run as the
  // section is put in place, not after paint, where it undid a figure typed at once.
  const [validite, setValidite] = useState(String(structure.validiteDevisJours));
  useLayoutEffect(() => {
    setValidite((texte) =>
      lireValiditeDevis(texte) === structure.validiteDevisJours
        ? texte
        : String(structure.validiteDevisJours),
    );
  }, [structure.validiteDevisJours]);
  const validiteLue = lireValiditeDevis(validite);

  return (
    <section class="carte-ecran" id="parametres-pieces" aria-labelledby={`${prefixe}-titre`}>
      <h3 class="titre-section" id={`${prefixe}-titre`}>
        Devis et factures
      </h3>
      <div class="grille-reglages">
        <div class="champ-formulaire">
          <label for={`${prefixe}-validite`}>Validité d'un devis (jours)</label>
          <input
            id={`${prefixe}-validite`}
            type="text"
            inputMode="numeric"
            data-testid="param-validite-devis"
            value={validite}
            aria-invalid={validiteLue === undefined}
            aria-describedby={validiteLue === undefined ? `${prefixe}-validite-erreur` : undefined}
            onInput={(e) => {
              const texte = e.currentTarget.value;
              setValidite(texte);
              const jours = lireValiditeDevis(texte);
              if (jours !== undefined) onModifier({ ...structure, validiteDevisJours: jours });
            }}
          />
          {validiteLue === undefined && (
            <small id={`${prefixe}-validite-erreur`} class="erreur-champ" role="alert">
              {MESSAGE_VALIDITE_INVALIDE}
            </small>
          )}
        </div>
        <div class="champ-formulaire champ-large">
          <label for={`${prefixe}-paiement`}>Moyens de paiement acceptés (un par ligne)</label>
          <textarea
            id={`${prefixe}-paiement`}
            rows={4}
            data-testid="param-moyens-paiement"
            placeholder={
              "Espèces\nMTN Mobile Money : 06 000 00 00\nVirement bancaire : banque, n° de compte"
            }
            value={structure.moyensPaiement}
            onInput={(e) => onModifier({ ...structure, moyensPaiement: e.currentTarget.value })}
          />
        </div>
      </div>
      <div class="rangee-boutons">
        <button
          type="button"
          class="bouton-principal"
          data-testid="btn-sauver-pieces"
          disabled={props.occupe}
          onClick={() => {
            if (validiteLue === undefined) props.onMessage(MESSAGE_VALIDITE_INVALIDE);
            else props.onEnregistrer();
          }}
        >
          Enregistrer devis et factures
        </button>
      </div>
    </section>
  );
}
