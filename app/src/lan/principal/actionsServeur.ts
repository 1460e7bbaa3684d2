// The owner's LAN actions: switching the server on and off, cutting a device off,
// and checking an invitation code read out by a collaborator. Each returns the
// French message for the team screen's message line and leaves its audit entry.
import { estWindows } from "../../commun/plateforme";
import { ACTIONS_JOURNAL } from "../../records/journal/actions";
import { ajouterEntreeJournal } from "../../records/journal/journal";
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import type { InvitationEquipe } from "../invitations/invitation";
import { CLE_INVITATIONS, listeInvitationsDepuis } from "../invitations/stockageInvitations";
import { texteErreur, type EchangeWifi } from "./echangeWifi";
import type { SourcesInstantane } from "./instantane";
import type { PontServeurWifi } from "./pontServeurWifi";
import { statutParDefaut, type SessionWifi } from "./statutServeur";
import { verifierInvitation } from "./textesInvitation";

// Names Windows on Windows only.
export const MESSAGE_SANS_HOTE_NATIF = estWindows()
  ? "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée."
  : "Le serveur Wi-Fi local intégré s'exécute nativement dans l'application installée. En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";
export const MESSAGE_SERVEUR_ARRETE =
  "Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.";
export const messageServeurActif = (urlBase: string) =>
  `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;
export const messageEchecBascule = (erreur: string) =>
  `Impossible de basculer le serveur Wi-Fi local : ${erreur}`;

export interface ContexteActions {
  echange: EchangeWifi;
  pont: PontServeurWifi;
  sources: SourcesInstantane;
  hoteNatif: boolean;
  /** `identifiant` of the current account ("proprietaire" when none). */
  utilisateur: string;
  /** Port asked of the host. */
  port: number;
}

/** Appends an audit entry; a failure is told after the action's own message. */
async function auditer(
  message: string,
  action: string,
  cible: string,
  details: string,
  utilisateur: string,
) {
  const ecrit = await ajouterEntreeJournal(utilisateur || "proprietaire", action, cible, details);
  return ecrit.ok ? message : `${message} ${ecrit.message}`;
}

/** The server toggle. Stopping pulls one last time first, so nothing accepted waits behind. */
export async function basculerServeurWifi(c: ContexteActions): Promise<string> {
  if (!c.hoteNatif) return MESSAGE_SANS_HOTE_NATIF;
  if (c.echange.etat.statut.actif) {
    let suite = "";
    try {
      await c.echange.enFile(async () => {
        try {
          await c.echange.vidanger();
        } catch (erreur) {
          // The host keeps what was not acknowledged and hands it over at the next start.
          suite = ` Dernière réception incomplète (${texteErreur(erreur)}) : elle reprendra au prochain démarrage du partage.`;
        }
        await c.pont.arreterServeur();
      });
    } catch (erreur) {
      return messageEchecBascule(texteErreur(erreur));
    }
    c.echange.adopterStatut(statutParDefaut());
    const message = await auditer(
      MESSAGE_SERVEUR_ARRETE,
      ACTIONS_JOURNAL.ARRET_WIFI_LOCAL,
      "serveur_lan",
      "arrete",
      c.utilisateur,
    );
    return message + suite;
  }
  let statut;
  try {
    statut = await c.echange.enFile(() =>
      c.echange.pousserComplet((snapshotJson) => c.pont.demarrerServeur(snapshotJson, c.port)),
    );
  } catch (erreur) {
    return messageEchecBascule(texteErreur(erreur));
  }
  c.echange.adopterStatut(statut);
  void c.echange.demanderCycle();
  return auditer(
    messageServeurActif(statut.url_base),
    ACTIONS_JOURNAL.DEMARRAGE_WIFI_LOCAL,
    statut.url_base,
    "actif",
    c.utilisateur,
  );
}

/** "identifiant (device label)" as the devices table and the audit name a device. */
export const libelleAppareil = (s: SessionWifi) => `${s.identifiant} (${s.device_label})`;

/** "Révoquer cet appareil": the host closes the session at once. */
export async function revoquerAppareil(c: ContexteActions, session: SessionWifi): Promise<string> {
  const libelle = libelleAppareil(session);
  try {
    await c.echange.enFile(() => c.pont.revoquerSession(session.token));
  } catch (erreur) {
    return `Impossible de révoquer l'appareil « ${libelle} » : ${texteErreur(erreur)}`;
  }
  c.echange.retirerSession(session.token);
  return auditer(
    `Appareil « ${libelle} » déconnecté et révoqué immédiatement.`,
    ACTIONS_JOURNAL.REVOCATION_APPAREIL_WIFI,
    libelle,
    session.token.slice(0, 10),
    c.utilisateur,
  );
}

export const MESSAGE_CODE_A_6_CHIFFRES = "Saisissez le code d'invitation à 6 chiffres.";
export const MESSAGE_CODE_INTROUVABLE =
  "Aucun code d'invitation correspondant trouvé sur cet appareil maître.";

export type ResultatValidation = {
  message: string;
  /** The stored list after the validation, when it changed. */
  invitations?: InvitationEquipe[];
};

/**
 * Checks a code a collaborator reads out. A valid one is marked "consommee" in the
 * stored list (read again in the transaction, so a pull merged meanwhile stays).
 */
export async function validerCodeInvitation(
  codeSaisi: string,
  invitationsEnMemoire: readonly InvitationEquipe[],
): Promise<ResultatValidation> {
  const code = codeSaisi.trim();
  if (!/^\d{6}$/.test(code)) return { message: MESSAGE_CODE_A_6_CHIFFRES };
  const base = baseCourante();
  let invitation: InvitationEquipe | undefined;
  let raison = "";
  let invitations: InvitationEquipe[];
  try {
    invitations = await base.transaction("rw", base.meta, async () => {
      const ligne = await base.meta.get(CLE_INVITATIONS);
      const liste =
        ligne === undefined ? [...invitationsEnMemoire] : listeInvitationsDepuis(ligne.valeur);
      const candidates = liste.filter((i) => i.code === code);
      // An old invitation may share the code of a live one: the live one answers.
      invitation = candidates.find((i) => verifierInvitation(i, code).valide) ?? candidates[0];
      if (!invitation) return liste;
      const verification = verifierInvitation(invitation, code);
      if (!verification.valide) {
        raison = verification.raison || "Code refusé.";
        return liste;
      }
      const choisie = invitation;
      const nouvelle = liste.map((i) => (i === choisie ? { ...i, statut: "consommee" } : i));
      await base.meta.put({ cle: CLE_INVITATIONS, valeur: nouvelle });
      return nouvelle;
    });
  } catch (erreur) {
    return { message: messageEchecBase("Validation de l'invitation", erreur) };
  }
  if (!invitation) return { message: MESSAGE_CODE_INTROUVABLE };
  if (raison) return { message: raison };
  const message = await auditer(
    `Invitation ${code} vérifiée et validée pour ${invitation.nom_complet} (${invitation.identifiant}). Ce collaborateur peut se connecter.`,
    ACTIONS_JOURNAL.INVITATION_VALIDEE,
    code,
    "15min_ok",
    invitation.identifiant,
  );
  return { message, invitations };
}
