// The two lines every invitation block starts with: its code and its exact link.
import type { InvitationEquipe } from "./invitation";

export function CodeEtLienInvitation({ invitation }: { invitation: InvitationEquipe }) {
  return (
    <>
      <p data-testid="code-invitation-genere">
        Code d'invitation 15 minutes : <strong>{invitation.code}</strong>
      </p>
      <p data-testid="lien-invitation-genere" class="lien-invitation">
        Lien exact : {invitation.lien_local}
      </p>
    </>
  );
}
