// Team screen, accounts half: collaborator creation with its invitation, the
// accounts table, revoke and reactivate. Every action reports in one message line.
import "./equipe.css";
import type { ComponentChildren } from "preact";
import { useState } from "preact/hooks";
import { CodeEtLienInvitation } from "../../lan/invitations/CodeEtLienInvitation";
import { baseInvitation, type InvitationEquipe } from "../../lan/invitations/invitation";
import { inviterCollaborateur } from "../../lan/invitations/inviterCollaborateur";
import { paysParCode } from "../parametres/pays";
import type { StructureOrganisation } from "../parametres/structure";
import type { CompteUtilisateur } from "../securite/compte";
import { CarteCreationCollaborateur } from "./CarteCreationCollaborateur";
import { CartePaquetsSync } from "./CartePaquetsSync";
import type { SaisieCollaborateur } from "./creationCollaborateur";
import { basculerActivationCompte, creerCollaborateur } from "./operationsComptes";
import { TableComptes } from "./TableComptes";

/** What just changed: the LAN side pushes a fresh snapshot after each (and exchanges after "activation"). */
export type ChangementComptes = "creation" | "activation" | "invitation";

export interface ProprietesEcranEquipe {
  /** The current account (the owner: only it reaches this screen). */
  compte: CompteUtilisateur;
  /** The root's copy of table `comptes`. */
  comptes: readonly CompteUtilisateur[];
  structure: StructureOrganisation;
  /** Re-reads table `comptes` into the root; resolves with a message on failure. */
  relireComptes: () => Promise<string | void>;
  /** The root's in-memory invitation list, and how to replace it. */
  invitations?: readonly InvitationEquipe[];
  adopterInvitations?: (liste: InvitationEquipe[]) => void;
  /** Base of invitation links; by default the running LAN server's address, else this page's origin. */
  baseInvitations?: string;
  /** Runs after each account change or new invitation (LAN snapshot push while the server runs). */
  apresChangementComptes?: (changement: ChangementComptes) => void;
  /** The full invitation block (link, message, QR code) when it exists. */
  blocInvitation?: (
    invitation: InvitationEquipe,
    afficherMessage: (m: string) => void,
  ) => ComponentChildren;
  /** The LAN half of the screen, shown under the message line. */
  partieWifi?: (afficherMessage: (m: string) => void) => ComponentChildren;
  /** Called with the Wi-Fi name typed on the creation card (used by the invitation message). */
  onNomWifi?: (nomWifi: string) => void;
}

function BlocInvitationSimple({ invitation }: { invitation: InvitationEquipe }) {
  return (
    <div class="carte-ecran bloc-invitation" data-testid="bloc-invitation">
      <CodeEtLienInvitation invitation={invitation} />
    </div>
  );
}

export function EcranEquipe(props: ProprietesEcranEquipe) {
  const [message, setMessage] = useState("");
  const [occupe, setOccupe] = useState(false);
  const [invitationAffichee, setInvitationAffichee] = useState<InvitationEquipe | null>(null);
  const base = props.baseInvitations ?? baseInvitation();
  const utilisateur = props.compte?.identifiant || "proprietaire";

  const apresChangement = async (changement: ChangementComptes) => {
    const echec = await props.relireComptes();
    props.apresChangementComptes?.(changement);
    return echec;
  };

  const creer = async (saisie: SaisieCollaborateur, nomWifi: string): Promise<boolean> => {
    props.onNomWifi?.(nomWifi);
    setOccupe(true);
    try {
      const resultat = await creerCollaborateur(saisie, {
        comptes: props.comptes,
        utilisateur,
        baseUrl: base,
        invitations: props.invitations ?? [],
      });
      if (!resultat.ok) {
        setMessage(resultat.message);
        return false;
      }
      props.adopterInvitations?.(resultat.invitations);
      setInvitationAffichee(resultat.invitation);
      const echec = await apresChangement("creation");
      setMessage(echec ? `${resultat.message} ${echec}` : resultat.message);
      return true;
    } finally {
      setOccupe(false);
    }
  };

  const inviter = async (compte: CompteUtilisateur) => {
    setOccupe(true);
    const resultat = await inviterCollaborateur(compte, base, props.invitations ?? []);
    setOccupe(false);
    setMessage(resultat.message);
    if (resultat.ok) {
      props.adopterInvitations?.(resultat.invitations);
      setInvitationAffichee(resultat.invitation);
      props.apresChangementComptes?.("invitation");
    }
  };

  const basculer = async (compte: CompteUtilisateur) => {
    setOccupe(true);
    const resultat = await basculerActivationCompte(compte.id, utilisateur);
    if (resultat.ok) {
      const echec = await apresChangement("activation");
      setMessage(echec ? `${resultat.message} ${echec}` : resultat.message);
    } else {
      setMessage(resultat.message);
    }
    setOccupe(false);
  };

  return (
    <section class="ecran ecran-equipe" data-testid="ecran-equipe">
      <h2 class="titre-ecran">Équipe &amp; Wi-Fi local</h2>
      <p class="ligne-message" role="status" data-testid="message-equipe">
        {message}
      </p>
      {props.partieWifi?.(setMessage)}
      {invitationAffichee ? (
        props.blocInvitation ? (
          props.blocInvitation(invitationAffichee, setMessage)
        ) : (
          <BlocInvitationSimple invitation={invitationAffichee} />
        )
      ) : null}
      <CarteCreationCollaborateur
        telephoneInitial={`${paysParCode(props.structure.paysCode).indicatif} `}
        occupe={occupe}
        onCreer={creer}
      />
      <div class="carte-ecran">
        <h3 class="titre-section">Comptes de l'appareil</h3>
        <TableComptes
          comptes={props.comptes}
          occupe={occupe}
          onInviter={(compte) => void inviter(compte)}
          onBasculer={(compte) => void basculer(compte)}
        />
      </div>
      <CartePaquetsSync utilisateur={utilisateur} afficherMessage={setMessage} />
    </section>
  );
}
