// First-run screen: creates the owner of this device and the organisation record.
import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { NOM_APPLICATION } from "../../commun/identite";
import { filtrerPin } from "../connexion/verifierConnexion";
import { IndicateurProgression } from "../cadre/IndicateurProgression";
import { libellePays, TablePays } from "../parametres/pays";
import type { StructureOrganisation } from "../parametres/structure";
import {
  ecrireBrouillonInitialisation,
  effacerBrouillonInitialisation,
  lireBrouillonInitialisation,
  validerInitialisation,
  type ValeursInitialisation,
} from "./formulaireInitialisation";

export interface ProprietesEcranInitialisation {
  /** Resolves with a French message when the creation failed, nothing when it succeeded. */
  onTerminer: (
    identifiant: string,
    pin: string,
    structure: StructureOrganisation,
  ) => Promise<string | void>;
}

type CleTexte = Exclude<keyof ValeursInitialisation, "etape">;

export function EcranInitialisation({ onTerminer }: ProprietesEcranInitialisation) {
  const [valeurs, setValeurs] = useState(lireBrouillonInitialisation);
  const [erreur, setErreur] = useState("");
  const [enCours, setEnCours] = useState(false);
  // Each step starts with focus on its first field, given as the step is put in place (not
  // after it is painted): a field tapped at once keeps it.
  const formulaire = useRef<HTMLFormElement>(null);
  useLayoutEffect(() => {
    formulaire.current?.querySelector<HTMLElement>("input, select")?.focus();
  }, [valeurs.etape]);

  const changer = (changes: Partial<ValeursInitialisation>) => {
    const suivantes = { ...valeurs, ...changes };
    setValeurs(suivantes);
    ecrireBrouillonInitialisation(suivantes);
  };
  const champ = (cle: CleTexte) => ({
    id: `init-${cle}`,
    value: valeurs[cle],
    onInput: (e: Event) => changer({ [cle]: (e.currentTarget as HTMLInputElement).value }),
  });

  const soumettre = async (e: Event) => {
    e.preventDefault();
    if (enCours) return;
    const resultat = validerInitialisation(valeurs);
    if (!resultat.ok) {
      setErreur(resultat.message);
      return;
    }
    setErreur("");
    setEnCours(true);
    const echec = await onTerminer(resultat.identifiant, resultat.pin, resultat.structure);
    if (echec) {
      setErreur(echec);
      setEnCours(false);
      return;
    }
    effacerBrouillonInitialisation();
  };

  const boutonCreer = (
    <button
      type="submit"
      class="bouton-principal"
      data-testid="bouton-creer-proprietaire"
      disabled={enCours}
    >
      Créer le compte et démarrer
    </button>
  );

  return (
    <main class="page-carte">
      <form
        ref={formulaire}
        class="carte carte-etroite"
        data-testid="ecran-initialisation"
        onSubmit={soumettre}
        noValidate
      >
        <h1 class="carte-titre">{NOM_APPLICATION}</h1>
        <p class="carte-sous-titre">Initialisation de l'appareil maître</p>
        <p class="etapes" aria-live="polite">
          Étape {valeurs.etape} sur 2
        </p>
        {valeurs.etape === 1 ? (
          <>
            <div class="champ-carte">
              <label for="init-identifiant">Identifiant du Propriétaire *</label>
              <input
                {...champ("identifiant")}
                data-testid="champ-identifiant"
                autoComplete="username"
                required
                aria-required="true"
              />
            </div>
            <div class="champ-carte">
              <label for="init-pin">Code PIN personnel (6 chiffres) *</label>
              <input
                id="init-pin"
                data-testid="champ-pin"
                type="password"
                required
                aria-required="true"
                inputMode="numeric"
                autoComplete="new-password"
                value={valeurs.pin}
                onInput={(e) => {
                  const pin = filtrerPin(e.currentTarget.value);
                  e.currentTarget.value = pin;
                  // The PIN stays in memory only: it never reaches the draft.
                  changer({ pin });
                }}
              />
            </div>
            <div class="champ-carte">
              <label for="init-paysCode">Pays et devise (CFA / RDC hors ligne) *</label>
              <select
                id="init-paysCode"
                data-testid="champ-pays"
                required
                aria-required="true"
                value={valeurs.paysCode}
                onChange={(e) => changer({ paysCode: e.currentTarget.value })}
              >
                {TablePays.map((pays) => (
                  <option key={pays.code} value={pays.code}>
                    {libellePays(pays)}
                  </option>
                ))}
              </select>
            </div>
            <div class="rangee-boutons">
              <button type="button" onClick={() => changer({ etape: 2 })}>
                Configurer ma structure
              </button>
              {boutonCreer}
            </div>
          </>
        ) : (
          <>
            <div class="champ-carte">
              <label for="init-nomOrganisme">Nom de votre structure</label>
              <input {...champ("nomOrganisme")} autoComplete="organization" />
            </div>
            <div class="champ-carte">
              <label for="init-villeSignature">Ville de signature</label>
              <input {...champ("villeSignature")} />
            </div>
            <div class="champ-carte">
              <label for="init-signataireNom">Nom complet du signataire</label>
              <input {...champ("signataireNom")} autoComplete="name" />
            </div>
            <div class="champ-carte">
              <label for="init-signataireFonction">Fonction du signataire</label>
              <input {...champ("signataireFonction")} />
            </div>
            <div class="rangee-boutons">
              <button type="button" onClick={() => changer({ etape: 1 })}>
                Précédent
              </button>
              {boutonCreer}
            </div>
          </>
        )}
        {enCours && <IndicateurProgression libelle="Sécurisation du code PIN en cours" />}
        <p class="ligne-erreur" role="alert" data-testid="erreur-initialisation">
          {erreur}
        </p>
      </form>
    </main>
  );
}
