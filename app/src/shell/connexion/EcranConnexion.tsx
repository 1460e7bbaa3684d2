// The single screen that logs in and unlocks: any active account may open the session.
import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { NOM_APPLICATION } from "../../commun/identite";
import { IndicateurProgression } from "../cadre/IndicateurProgression";
import { LogoApplication } from "../../ui/Icone";
import type { CompteUtilisateur } from "../securite/compte";
import { filtrerPin, texteEtatPin, verifierConnexion } from "./verifierConnexion";
import { TitreUneLigne } from "../cadre/TitreUneLigne";

export interface ProprietesEcranConnexion {
  comptes: readonly CompteUtilisateur[];
  raisonVerrouillage: string;
  onConnecte: (compte: CompteUtilisateur) => void;
  /** Replaceable in tests, where 600 000 rounds would only slow things down. */
  deriver?: (pin: string, selHex: string) => Promise<string>;
}

export const SOUS_TITRE_CONNEXION = "Session verrouillée — Déverrouillage local par PIN";

function identifiantInitial(comptes: readonly CompteUtilisateur[]): string {
  return (comptes.find((c) => c.actif === true) ?? comptes[0])?.identifiant ?? "";
}

export function EcranConnexion({
  comptes,
  raisonVerrouillage,
  onConnecte,
  deriver,
}: ProprietesEcranConnexion) {
  const actifs = comptes.filter((c) => c.actif === true);
  const [nom, setNom] = useState(() => identifiantInitial(comptes));
  const [pin, setPin] = useState("");
  const [erreur, setErreur] = useState("");
  const [verification, setVerification] = useState(false);
  const champPin = useRef<HTMLInputElement>(null);
  // The account is usually pre-filled: the PIN is what the user types first. Given as the
  // screen is put in place (not after it is painted), so a field tapped at once keeps it.
  useLayoutEffect(() => champPin.current?.focus(), []);

  const soumettre = async (e: Event) => {
    e.preventDefault();
    if (verification) return;
    setVerification(true);
    const resultat = await verifierConnexion(comptes, nom, pin, deriver);
    setVerification(false);
    if (resultat.ok) {
      setErreur("");
      onConnecte(resultat.compte);
      return;
    }
    setErreur(resultat.message);
    if (resultat.viderPin) {
      setPin("");
      champPin.current?.focus();
    }
  };

  return (
    <main class="page-carte">
      <form
        class="carte carte-etroite"
        data-testid="ecran-connexion"
        onSubmit={soumettre}
        noValidate
      >
        <div class="carte-logo">
          <LogoApplication taille={48} />
        </div>
        <TitreUneLigne texte={NOM_APPLICATION} minimum={14} maximum={20} />
        <p class="carte-sous-titre">{raisonVerrouillage || SOUS_TITRE_CONNEXION}</p>
        <div class="champ-carte">
          <label for="login-identifiant">Compte *</label>
          {actifs.length > 1 ? (
            <select
              id="login-identifiant"
              aria-required="true"
              data-testid="login-identifiant"
              value={nom}
              onChange={(e) => {
                setNom(e.currentTarget.value);
                setErreur("");
              }}
            >
              {actifs.map((c) => (
                <option key={c.id} value={c.identifiant}>
                  {`${c.nom_complet} (${c.identifiant})`}
                </option>
              ))}
            </select>
          ) : (
            <input
              id="login-identifiant"
              aria-required="true"
              data-testid="login-identifiant"
              autoComplete="username"
              value={nom}
              onInput={(e) => {
                setNom(e.currentTarget.value);
                setErreur("");
              }}
            />
          )}
        </div>
        <div class="champ-carte">
          <label for="login-pin">Code PIN (6 chiffres) *</label>
          <input
            id="login-pin"
            aria-required="true"
            ref={champPin}
            data-testid="login-pin"
            type="password"
            inputMode="numeric"
            autoComplete="current-password"
            placeholder="••••••"
            value={pin}
            onInput={(e) => {
              const filtre = filtrerPin(e.currentTarget.value);
              e.currentTarget.value = filtre;
              setPin(filtre);
              setErreur("");
            }}
          />
        </div>
        <div class="points-pin" aria-hidden="true">
          {Array.from({ length: 6 }, (_, i) => (
            <span key={i} class={i < pin.length ? "point rempli" : "point"} />
          ))}
        </div>
        <p class="etat-pin" aria-live="polite">
          {texteEtatPin(pin.length, verification)}
        </p>
        {verification && <IndicateurProgression libelle="Vérification du code PIN" />}
        <button
          type="submit"
          class="bouton-principal bouton-large"
          data-testid="bouton-deverrouiller"
          disabled={verification}
        >
          {verification ? "Vérification..." : "Déverrouiller l'application"}
        </button>
        <p class="ligne-erreur" role="alert" data-testid="erreur-connexion">
          {erreur}
        </p>
      </form>
    </main>
  );
}
