// The invitation on display: code, exact link (the running server's address once it
// runs), the WhatsApp text, copy and send buttons, and the QR code of the link,
// shown through an <img> only.
import { NOM_APPLICATION } from "../../commun/identite";
import { ouvrirWhatsApp } from "../../documents/hote/pontHote";
import { CodeEtLienInvitation } from "../invitations/CodeEtLienInvitation";
import { lienInvitation, type InvitationEquipe } from "../invitations/invitation";
import { MESSAGE_QR_TROP_LONG, qrCodeSvg } from "../qr";
import type { StatutServeurWifi } from "./statutServeur";
import { messageInvitation } from "./textesInvitation";

export const MESSAGE_LIEN_COPIE = "Lien d'invitation exact copié dans le presse-papiers.";
export const MESSAGE_INVITATION_COPIEE = "Message d'invitation copié dans le presse-papiers.";
export const MESSAGE_COPIE_IMPOSSIBLE =
  "Copie impossible sur cet appareil : sélectionnez le texte et copiez-le à la main.";

/** The invitation as shown: its link rebuilt on the server's address while the server runs. */
export function invitationAffichee(
  invitation: InvitationEquipe,
  statut: StatutServeurWifi,
): InvitationEquipe {
  if (!statut.actif || !statut.url_base) return invitation;
  const lien = lienInvitation(statut.url_base, invitation.code);
  return lien === invitation.lien_local ? invitation : { ...invitation, lien_local: lien };
}

async function copierDansPressePapiers(texte: string): Promise<void> {
  if (!navigator.clipboard?.writeText) throw new Error("presse-papiers indisponible");
  await navigator.clipboard.writeText(texte);
}

export interface ProprietesBlocInvitation {
  invitation: InvitationEquipe;
  statut: StatutServeurWifi;
  nomWifi: string;
  nomProprietaire: string;
  afficherMessage: (message: string) => void;
  /** Replaced in tests. */
  copier?: (texte: string) => Promise<void>;
}

export function BlocInvitationWifi(props: ProprietesBlocInvitation) {
  const invitation = invitationAffichee(props.invitation, props.statut);
  const texte = messageInvitation(
    NOM_APPLICATION,
    invitation,
    props.nomWifi,
    props.nomProprietaire,
  );
  const image = qrCodeSvg(invitation.lien_local, 200);
  const copier = props.copier ?? copierDansPressePapiers;
  // "…copié…" only once the copy is done.
  const copierPuisDire = async (contenu: string, reussite: string) => {
    try {
      await copier(contenu);
      props.afficherMessage(reussite);
    } catch {
      props.afficherMessage(MESSAGE_COPIE_IMPOSSIBLE);
    }
  };
  const envoyer = async () => {
    const numero = invitation.telephone_whatsapp.trim();
    const resultat = numero ? await ouvrirWhatsApp(texte, numero) : await ouvrirWhatsApp(texte);
    props.afficherMessage(resultat.message);
  };

  return (
    <div class="carte-ecran bloc-invitation" data-testid="bloc-invitation">
      <div class="bloc-invitation-corps">
        <div class="bloc-invitation-textes">
          <CodeEtLienInvitation invitation={invitation} />
          <pre class="message-invitation">{texte}</pre>
          <div class="rangee-boutons">
            <button
              type="button"
              onClick={() => void copierPuisDire(invitation.lien_local, MESSAGE_LIEN_COPIE)}
            >
              Copier le lien
            </button>
            <button
              type="button"
              onClick={() => void copierPuisDire(texte, MESSAGE_INVITATION_COPIEE)}
            >
              Copier l'invitation
            </button>
            <button type="button" class="bouton-principal" onClick={() => void envoyer()}>
              Envoyer sur WhatsApp
            </button>
          </div>
        </div>
        <figure class="qr-invitation">
          {image ? (
            <img
              src={image}
              width={176}
              height={176}
              alt={`QR Code invitation ${invitation.code}`}
              data-testid="qr-invitation-wifi"
            />
          ) : (
            <p class="qr-indisponible" data-testid="qr-invitation-wifi">
              {MESSAGE_QR_TROP_LONG}
            </p>
          )}
          <figcaption>Scanner pour rejoindre</figcaption>
        </figure>
      </div>
    </div>
  );
}
