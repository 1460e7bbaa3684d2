// Team invitations: a 6-digit code valid 15 minutes, with the link a collaborator
// opens on the owner's LAN server to join the team.
import { maintenantMs } from "../../commun/horloge";

export type StatutInvitation = "active" | "reservee" | "consommee" | "expiree" | "annulee";

export interface InvitationEquipe {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: StatutInvitation | string;
}

export const DUREE_INVITATION_MS = 900_000;
export const INVITATIONS_CONSERVEES = 30;

/** A 32-bit draw written as 6 digits with leading zeros. */
export function codeInvitationDepuis(tirage: number): string {
  return String((tirage >>> 0) % 1_000_000).padStart(6, "0");
}

function tirage32Bits(): number {
  const tirage = new Uint32Array(1);
  crypto.getRandomValues(tirage);
  return tirage[0];
}

/** The join link: base address without trailing "/", then the join page with the code. */
export function lienInvitation(baseUrl: string, code: string): string {
  return `${baseUrl.replace(/\/+$/, "")}/rejoindre-equipe?invite=${code}`;
}

export function creerInvitation(
  collaborateurId: string,
  identifiant: string,
  nomComplet: string,
  telephoneWhatsapp: string,
  baseUrl: string,
  tirer: () => number = tirage32Bits,
): InvitationEquipe {
  const maintenant = maintenantMs();
  const expiration = maintenant + DUREE_INVITATION_MS;
  const code = codeInvitationDepuis(tirer());
  return {
    code,
    collaborateur_id: collaborateurId,
    identifiant,
    nom_complet: nomComplet,
    telephone_whatsapp: telephoneWhatsapp,
    lien_local: lienInvitation(baseUrl, code),
    cree_le: new Date(maintenant).toISOString(),
    expire_le: new Date(expiration).toISOString(),
    expire_le_ms: expiration,
    statut: "active",
  };
}

/** An invitation that can still be redeemed: active or reserved, not past its expiry. */
export function invitationVivante(invitation: InvitationEquipe, maintenant: number): boolean {
  return (
    (invitation.statut === "active" || invitation.statut === "reservee") &&
    !(invitation.expire_le_ms > 0 && invitation.expire_le_ms < maintenant)
  );
}

/**
 * The new invitation first, the list cut to the 30 newest. Two live invitations
 * never share a code: a code already held by one is drawn again (the link with it).
 */
export function ajouterInvitation(
  liste: readonly InvitationEquipe[],
  invitation: InvitationEquipe,
  tirer: () => number = tirage32Bits,
): InvitationEquipe[] {
  const maintenant = maintenantMs();
  const pris = new Set(liste.filter((i) => invitationVivante(i, maintenant)).map((i) => i.code));
  let code = invitation.code;
  while (pris.has(code)) code = codeInvitationDepuis(tirer());
  const nouvelle =
    code === invitation.code
      ? invitation
      : {
          ...invitation,
          code,
          lien_local: invitation.lien_local.slice(0, -invitation.code.length) + code,
        };
  return [nouvelle, ...liste].slice(0, INVITATIONS_CONSERVEES);
}

/** Base of invitation links: the running LAN server's address, else this page's origin. */
export function baseInvitation(
  statutServeur?: { actif?: boolean; url_base?: string } | null,
): string {
  if (statutServeur?.actif && statutServeur.url_base) return statutServeur.url_base;
  return globalThis.location?.origin ?? "";
}
