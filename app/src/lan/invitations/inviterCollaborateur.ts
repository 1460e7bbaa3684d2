// "Inviter (15 min)": a fresh invitation for an existing collaborator, put first
// in the stored list.
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import type { Resultat } from "../../records/store/types";
import { ajouterInvitation, creerInvitation, type InvitationEquipe } from "./invitation";
import { CLE_INVITATIONS, listeInvitationsDepuis } from "./stockageInvitations";

export async function inviterCollaborateur(
  compte: {
    id: string;
    identifiant: string;
    nom_complet: string;
    telephone_whatsapp?: string;
  },
  baseUrl: string,
  invitationsEnMemoire: readonly InvitationEquipe[],
): Promise<
  Resultat<{ message: string; invitation: InvitationEquipe; invitations: InvitationEquipe[] }>
> {
  const creee = creerInvitation(
    compte.id,
    compte.identifiant,
    compte.nom_complet,
    compte.telephone_whatsapp ?? "",
    baseUrl,
  );
  const base = baseCourante();
  try {
    const invitations = await base.transaction("rw", base.meta, async () => {
      const ligne = await base.meta.get(CLE_INVITATIONS);
      const actuelles =
        ligne === undefined ? [...invitationsEnMemoire] : listeInvitationsDepuis(ligne.valeur);
      const liste = ajouterInvitation(actuelles, creee);
      await base.meta.put({ cle: CLE_INVITATIONS, valeur: liste });
      return liste;
    });
    // The first entry is the new invitation, with the code it finally got.
    const invitation = invitations[0];
    return {
      ok: true,
      invitation,
      invitations,
      message: `Nouvelle invitation 15 minutes générée pour ${compte.nom_complet} : code ${invitation.code}.`,
    };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Création de l'invitation", erreur) };
  }
}
