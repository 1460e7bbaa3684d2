// Checking an invitation code, and the WhatsApp text that carries an invitation.
import { maintenantMs } from "../../commun/horloge";
import type { InvitationEquipe } from "../invitations/invitation";

export const RAISON_INVITATION_ANNULEE = "Cette invitation a été annulée.";
export const RAISON_INVITATION_UTILISEE = "Cette invitation a déjà été utilisée.";
export const RAISON_INVITATION_EXPIREE =
  "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.";
export const RAISON_CODE_INCORRECT = "Code d'invitation incorrect.";

export type VerificationInvitation = { valide: true } | { valide: false; raison: string };

/** Status tests first, then expiry, then the code (typed with surrounding spaces allowed). */
export function verifierInvitation(
  invitation: InvitationEquipe,
  codeSaisi: string,
  maintenant: number = maintenantMs(),
): VerificationInvitation {
  if (invitation.statut === "annulee") return { valide: false, raison: RAISON_INVITATION_ANNULEE };
  if (invitation.statut === "consommee") {
    return { valide: false, raison: RAISON_INVITATION_UTILISEE };
  }
  const expiration = Date.parse(invitation.expire_le);
  if (Number.isFinite(expiration) && maintenant > expiration) {
    return { valide: false, raison: RAISON_INVITATION_EXPIREE };
  }
  if (invitation.code !== codeSaisi.trim()) return { valide: false, raison: RAISON_CODE_INCORRECT };
  return { valide: true };
}

/** "14:07": hours and minutes of an instant in local time. */
export function heureMinutesLocales(ms: number): string {
  const d = new Date(ms);
  return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
}

export const NOM_WIFI_PAR_DEFAUT_MESSAGE = "le réseau Wi-Fi de l'équipe";

/** The invitation text for WhatsApp; the asterisks are WhatsApp's bold marks. */
export function messageInvitation(
  nomApplication: string,
  invitation: InvitationEquipe,
  nomWifi: string,
  nomProprietaire: string,
): string {
  return [
    "*ZOBRIX | Invitation à rejoindre l'équipe*",
    "",
    `Bonjour *${invitation.nom_complet}*,`,
    "",
    `Votre accès collaborateur à *${nomApplication}* est prêt.`,
    "",
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${nomWifi || NOM_WIFI_PAR_DEFAUT_MESSAGE}. L'appareil maître doit être allumé et le partage local actif.`,
    "",
    "*2. Ouvrez votre invitation*",
    invitation.lien_local,
    `Code d'invitation : *${invitation.code}*`,
    `Valable jusqu'à *${heureMinutesLocales(Date.parse(invitation.expire_le))}*, soit 15 minutes après sa génération.`,
    "",
    "*3. Connectez-vous à votre compte*",
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${invitation.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    "",
    `Si votre invitation a expiré, demandez-en une nouvelle à ${nomProprietaire}.`,
  ].join("\n");
}
