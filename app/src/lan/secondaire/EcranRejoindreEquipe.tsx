// Join page of a collaborator's device: redeem the invitation code (pre-filled from
// the link), then log in; on a first access the member chooses a personal password
// and PIN before anything is sent.
import "./secondaire.css";
import { useMemo, useState } from "preact/hooks";
import { NOM_APPLICATION } from "../../commun/identite";
import { connecterCollaborateur } from "./connexion";
import {
  chiffresSeulement,
  MESSAGE_PREMIER_ACCES_DETECTE,
  verifierCode,
  verifierIdentifiantEtPin,
  verifierSaisieConnexion,
} from "./formulaireRejoindre";
import { deriveurEmpreintes, type DeriverEmpreintes } from "./hachage/deriverEmpreintes";
import { libelleAppareil } from "./libelleAppareil";
import { lireSel, rejoindreParCode, type Recuperer } from "./transport";
import type { CompteWifi } from "./types";

export interface ReponseConnexionWifi {
  token: string;
  compte: CompteWifi;
  structure?: unknown;
}

export interface ProprietesEcranRejoindreEquipe {
  structureNom: string;
  inviteParam: string;
  messageInitial: string;
  onConnecteWifi: (reponse: ReponseConnexionWifi) => void | Promise<void>;
  recuperer?: Recuperer;
  deriver?: DeriverEmpreintes;
}

type Onglet = "invitation" | "connexion";

const texte = (v: unknown) => (typeof v === "string" ? v : "");

export function EcranRejoindreEquipe(p: ProprietesEcranRejoindreEquipe) {
  const recuperer = p.recuperer ?? ((url: string, init: RequestInit) => fetch(url, init));
  const deriver = useMemo(() => p.deriver ?? deriveurEmpreintes(), [p.deriver]);
  const [onglet, setOnglet] = useState<Onglet>("invitation");
  const [info, setInfo] = useState("");
  const [erreur, setErreur] = useState(p.messageInitial);
  const [occupe, setOccupe] = useState("");
  const [progression, setProgression] = useState<[number, number] | null>(null);
  const [code, setCode] = useState(chiffresSeulement(p.inviteParam));
  const [codeValide, setCodeValide] = useState("");
  const [nomAffiche, setNomAffiche] = useState("");
  const [selHex, setSelHex] = useState("");
  const [aMotDePasse, setAMotDePasse] = useState(true);
  const [premierAcces, setPremierAcces] = useState(false);
  const [identifiant, setIdentifiant] = useState("");
  const [motDePasse, setMotDePasse] = useState("");
  const [pin, setPin] = useState("");
  const [nouveauMdp, setNouveauMdp] = useState("");
  const [confirmationMdp, setConfirmationMdp] = useState("");
  const [nouveauPin, setNouveauPin] = useState("");
  const [confirmationPin, setConfirmationPin] = useState("");

  const changerOnglet = (suivant: Onglet) => {
    setErreur("");
    if (suivant === "connexion") {
      setSelHex("");
      setCodeValide("");
      setPremierAcces(false);
      setAMotDePasse(true);
    }
    setOnglet(suivant);
  };

  const validerCode = async (e: Event) => {
    e.preventDefault();
    setInfo("");
    setErreur("");
    const refus = verifierCode(code);
    if (refus) return setErreur(refus);
    setOccupe("Vérification en cours...");
    try {
      const r = await rejoindreParCode(recuperer, code, libelleAppareil());
      if (r.ok !== true || !texte(r.identifiant) || !texte(r.sel_hex)) {
        setErreur(texte(r.erreur) || "Code d'invitation refusé par l'appareil maître.");
        return;
      }
      const nom = texte(r.nom_complet) || texte(r.identifiant);
      setIdentifiant(texte(r.identifiant));
      setNomAffiche(nom);
      setSelHex(texte(r.sel_hex));
      setAMotDePasse(r.a_mot_de_passe === true);
      setPremierAcces(r.premier_acces === true);
      setCodeValide(code);
      setInfo(
        r.premier_acces === true
          ? `Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
          : `Invitation validée pour ${nom}. Saisissez vos identifiants.`,
      );
      setOnglet("connexion");
    } catch {
      setErreur("Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.");
    } finally {
      setOccupe("");
    }
  };

  const seConnecter = async (e: Event) => {
    e.preventDefault();
    setErreur("");
    const saisie = {
      identifiant,
      pin,
      motDePasse,
      aMotDePasse,
      premierAcces,
      nouveauMotDePasse: nouveauMdp,
      confirmationMotDePasse: confirmationMdp,
      nouveauPin,
      confirmationPin,
    };
    const refus = verifierIdentifiantEtPin(saisie);
    if (refus) return setErreur(refus);
    setOccupe("Authentification sécurisée...");
    try {
      let sel = selHex;
      let avecMdp = aMotDePasse;
      let premier = premierAcces;
      if (!sel) {
        const r = await lireSel(recuperer, identifiant);
        if (r.ok !== true || !texte(r.sel_hex)) {
          setErreur(texte(r.erreur) || "Compte collaborateur introuvable sur l'appareil maître.");
          return;
        }
        sel = texte(r.sel_hex);
        avecMdp = r.a_mot_de_passe === true;
        premier = r.premier_acces === true;
        setSelHex(sel);
        setAMotDePasse(avecMdp);
        setPremierAcces(premier);
        if (premier && (!nouveauMdp || !nouveauPin)) {
          setErreur(MESSAGE_PREMIER_ACCES_DETECTE);
          return;
        }
      }
      const suite = verifierSaisieConnexion({
        ...saisie,
        aMotDePasse: avecMdp,
        premierAcces: premier,
      });
      if (suite) return setErreur(suite);
      const reponse = await connecterCollaborateur(
        recuperer,
        deriver,
        {
          identifiant,
          selHex: sel,
          pin,
          motDePasse: avecMdp ? motDePasse : "",
          codeInvite: codeValide,
          nouveauPin: premier ? nouveauPin : "",
          nouveauMotDePasse: premier ? nouveauMdp : "",
          libelle: libelleAppareil(),
        },
        (faites, total) => setProgression([faites, total]),
      );
      const compte = reponse.compte as CompteWifi | undefined;
      if (reponse.ok !== true || !texte(reponse.token) || !compte || typeof compte !== "object") {
        setErreur(texte(reponse.erreur) || "Connexion refusée par l'appareil maître.");
        return;
      }
      await p.onConnecteWifi({ token: texte(reponse.token), compte, structure: reponse.structure });
    } catch {
      setErreur("Erreur de communication avec l'appareil maître sur le Wi-Fi local.");
    } finally {
      setOccupe("");
      setProgression(null);
    }
  };

  const sousTitre = `${NOM_APPLICATION} · ${p.structureNom || "Réseau Wi-Fi local de l'équipe"}`;
  const identifiantFixe = codeValide !== "";
  return (
    <main class="page-rejoindre">
      <section class="carte-rejoindre" data-testid="ecran-rejoindre-equipe">
        <header class="entete-rejoindre">
          <img src="/icon-256.png" width={48} height={48} alt={`Logo HDR ${NOM_APPLICATION}`} />
          <span class="logo-marque-blanc">
            <img
              src="/medias/logos/logo-peintre-batiment-hdr.svg"
              height={40}
              alt="Logo officiel ZOBRIX"
            />
          </span>
          <h2>{onglet === "invitation" ? "Rejoindre l'équipe" : "Connexion collaborateur"}</h2>
          <p class="sous-titre-rejoindre">{sousTitre}</p>
        </header>
        <div class="onglets-rejoindre" role="tablist">
          <button
            type="button"
            role="tab"
            aria-selected={onglet === "invitation"}
            class={onglet === "invitation" ? "bouton-principal" : ""}
            data-testid="onglet-rejoindre-invite"
            onClick={() => changerOnglet("invitation")}
          >
            Code d'invitation (15 min)
          </button>
          <button
            type="button"
            role="tab"
            aria-selected={onglet === "connexion"}
            class={onglet === "connexion" ? "bouton-principal" : ""}
            data-testid="onglet-connexion-directe"
            onClick={() => changerOnglet("connexion")}
          >
            Connexion directe
          </button>
        </div>
        <p class="ligne-info" data-testid="info-rejoindre" role="status">
          {info}
        </p>
        <p class="ligne-erreur" data-testid="erreur-rejoindre" role="alert">
          {erreur}
        </p>
        {onglet === "invitation" ? (
          <form data-testid="form-rejoindre-code" onSubmit={validerCode}>
            <p>
              Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le
              Propriétaire de l'appareil maître.
            </p>
            <label for="wifi-input-code">Code d'invitation à 6 chiffres *</label>
            <input
              id="wifi-input-code"
              aria-required="true"
              data-testid="wifi-input-code"
              inputMode="numeric"
              autoComplete="one-time-code"
              maxLength={6}
              placeholder="000000"
              value={code}
              onInput={(e) => setCode(chiffresSeulement(e.currentTarget.value))}
            />
            <button
              type="submit"
              class="bouton-principal pleine-largeur"
              data-testid="btn-verifier-invitation-wifi"
              disabled={occupe !== ""}
            >
              {occupe || "Valider le code d'invitation"}
            </button>
          </form>
        ) : (
          <form data-testid="form-connexion-collaborateur" onSubmit={seConnecter}>
            {nomAffiche && <p>Collaborateur : {nomAffiche}</p>}
            <label for="wifi-login-identifiant">Identifiant collaborateur *</label>
            <input
              id="wifi-login-identifiant"
              aria-required="true"
              data-testid="wifi-login-identifiant"
              autoComplete="username"
              readOnly={identifiantFixe}
              value={identifiant}
              onInput={(e) => setIdentifiant(e.currentTarget.value)}
            />
            {aMotDePasse && (
              <>
                <label for="wifi-login-mdp">
                  {premierAcces
                    ? "Mot de passe initial (remis par le Propriétaire) *"
                    : "Mot de passe personnel *"}
                </label>
                <ChampSecret
                  id="wifi-login-mdp"
                  valeur={motDePasse}
                  changer={setMotDePasse}
                  autoComplete="current-password"
                />
              </>
            )}
            <label for="wifi-login-pin">
              {premierAcces
                ? "Code PIN initial à 6 chiffres *"
                : "Code PIN personnel à 6 chiffres *"}
            </label>
            <ChampSecret id="wifi-login-pin" valeur={pin} changer={setPin} numerique />
            {premierAcces && (
              <fieldset
                data-testid="bloc-personnalisation-premier-acces"
                class="bloc-premier-acces"
              >
                <legend>Premier accès — Personnalisation obligatoire</legend>
                <label for="wifi-new-mdp">Nouveau mot de passe personnel (6+ car.) *</label>
                <ChampSecret
                  id="wifi-new-mdp"
                  valeur={nouveauMdp}
                  changer={setNouveauMdp}
                  autoComplete="new-password"
                />
                <label for="wifi-new-mdp-confirm">Confirmer le nouveau mot de passe *</label>
                <ChampSecret
                  id="wifi-new-mdp-confirm"
                  valeur={confirmationMdp}
                  changer={setConfirmationMdp}
                  autoComplete="new-password"
                />
                <label for="wifi-new-pin">Nouveau PIN (6 chiffres) *</label>
                <ChampSecret
                  id="wifi-new-pin"
                  valeur={nouveauPin}
                  changer={setNouveauPin}
                  numerique
                />
                <label for="wifi-new-pin-confirm">Confirmer le nouveau PIN *</label>
                <ChampSecret
                  id="wifi-new-pin-confirm"
                  valeur={confirmationPin}
                  changer={setConfirmationPin}
                  numerique
                />
              </fieldset>
            )}
            {progression && progression[1] > 1 && (
              <div class="progression-hachage" data-testid="progression-hachage">
                <progress max={progression[1]} value={progression[0]} />
                <span>
                  Sécurisation de vos accès : étape {Math.min(progression[0] + 1, progression[1])}{" "}
                  sur {progression[1]}…
                </span>
              </div>
            )}
            <button
              type="submit"
              class="bouton-principal pleine-largeur"
              data-testid="btn-connexion-collaborateur-wifi"
              disabled={occupe !== ""}
            >
              {occupe ||
                (premierAcces
                  ? "Enregistrer mes accès et ouvrir l'application"
                  : "Se connecter à l'équipe")}
            </button>
          </form>
        )}
      </section>
    </main>
  );
}

/** A password, or a 6-digit PIN (digits only, numeric keyboard) when `numerique`. */
function ChampSecret(p: {
  id: string;
  valeur: string;
  changer: (v: string) => void;
  numerique?: boolean;
  autoComplete?: string;
}) {
  return (
    <input
      id={p.id}
      data-testid={p.id}
      type="password"
      inputMode={p.numerique ? "numeric" : undefined}
      autoComplete={p.autoComplete ?? "off"}
      maxLength={p.numerique ? 6 : undefined}
      placeholder={p.numerique ? "••••••" : undefined}
      value={p.valeur}
      onInput={(e) =>
        p.changer(p.numerique ? chiffresSeulement(e.currentTarget.value) : e.currentTarget.value)
      }
    />
  );
}
