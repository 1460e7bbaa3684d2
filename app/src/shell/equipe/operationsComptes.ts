// Store side of the team accounts: creation (account, invitation and audit entry
// committed together) and revoke/reactivate. Every outcome is a result record
// with a French message; nothing is thrown to the screen.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { ACTIONS_JOURNAL } from "../../records/journal/actions";
import { ecrireEntreeJournal } from "../../records/journal/journal";
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import type { Resultat } from "../../records/store/types";
import {
  ajouterInvitation,
  creerInvitation,
  type InvitationEquipe,
} from "../../lan/invitations/invitation";
import { CLE_INVITATIONS, listeInvitationsDepuis } from "../../lan/invitations/stockageInvitations";
import { ROLE_PROPRIETAIRE } from "../../records/roles/roles";
import type { CompteUtilisateur } from "../securite/compte";
import { deriverEmpreinte, genererSelHex } from "../../commun/pbkdf2";
import {
  MESSAGE_IDENTIFIANT_EXISTANT,
  construireCompteCollaborateur,
  controlerSaisieCollaborateur,
  messageCollaborateurCree,
  type SaisieCollaborateur,
} from "./creationCollaborateur";

/** All accounts of table `comptes`, in store order (by `id`). */
export async function lireComptes(): Promise<Resultat<{ comptes: CompteUtilisateur[] }>> {
  try {
    const comptes = (await baseCourante().comptes.toArray()) as unknown as CompteUtilisateur[];
    return { ok: true, comptes };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des comptes", erreur) };
  }
}

export interface ContexteCreation {
  /** Accounts already read: the duplicate check runs on them before any derivation. */
  comptes: readonly CompteUtilisateur[];
  /** Identifier of the acting account, written in the journal. */
  utilisateur: string;
  /** Base address of the invitation link. */
  baseUrl: string;
  /** The in-memory invitation list, used when nothing is stored yet. */
  invitations: readonly InvitationEquipe[];
  deriver?: (secret: string, selHex: string) => Promise<string>;
}

export type ResultatCreation = Resultat<{
  message: string;
  compte: CompteUtilisateur;
  invitation: InvitationEquipe;
  invitations: InvitationEquipe[];
}>;

export async function creerCollaborateur(
  saisie: SaisieCollaborateur,
  contexte: ContexteCreation,
): Promise<ResultatCreation> {
  const controle = controlerSaisieCollaborateur(saisie, contexte.comptes);
  if (!controle.ok) return controle;

  const deriver = contexte.deriver ?? deriverEmpreinte;
  let empreintes: { sel_hex: string; pin_hash_hex: string; mot_de_passe_hash_hex: string };
  try {
    const sel_hex = genererSelHex(16);
    const pin_hash_hex = await deriver(saisie.pin, sel_hex);
    const mot_de_passe_hash_hex = await deriver(saisie.motDePasse, sel_hex);
    empreintes = { sel_hex, pin_hash_hex, mot_de_passe_hash_hex };
  } catch {
    return {
      ok: false,
      message:
        "Impossible de sécuriser le PIN et le mot de passe sur cet appareil. Aucun compte n'a été créé.",
    };
  }

  const compte = construireCompteCollaborateur(
    controle,
    saisie.telephoneWhatsapp,
    empreintes,
    nouvelUuid(),
    maintenantIso(),
  );
  const invitation = creerInvitation(
    compte.id,
    compte.identifiant,
    compte.nom_complet,
    compte.telephone_whatsapp ?? "",
    contexte.baseUrl,
  );

  const base = baseCourante();
  try {
    const resultat = await base.transaction(
      "rw",
      base.comptes,
      base.meta,
      base.journal,
      async () => {
        // Checked again against the store: another writer (a LAN pull) may have
        // added the same identifier while the fingerprints were computed.
        const doublon = await base.comptes
          .filter((c) => String(c.identifiant ?? "").toLowerCase() === compte.identifiant)
          .first();
        if (doublon) return undefined;
        await base.comptes.add(compte as unknown as Record<string, unknown>);
        const ligne = await base.meta.get(CLE_INVITATIONS);
        const actuelles =
          ligne === undefined ? [...contexte.invitations] : listeInvitationsDepuis(ligne.valeur);
        const invitations = ajouterInvitation(actuelles, invitation);
        await base.meta.put({ cle: CLE_INVITATIONS, valeur: invitations });
        await ecrireEntreeJournal(
          base,
          contexte.utilisateur,
          ACTIONS_JOURNAL.AJOUT_COLLABORATEUR,
          compte.identifiant,
          compte.role,
        );
        return invitations;
      },
    );
    if (!resultat) return { ok: false, message: MESSAGE_IDENTIFIANT_EXISTANT };
    // The first entry is the new invitation, with the code it finally got.
    return {
      ok: true,
      message: messageCollaborateurCree(resultat[0].code),
      compte,
      invitation: resultat[0],
      invitations: resultat,
    };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Création du collaborateur", erreur) };
  }
}

export type ResultatActivation = Resultat<{ message: string; compte: CompteUtilisateur }>;

/**
 * Revokes an active collaborator or reactivates a revoked one. The stored record
 * is the one changed (not the copy on screen), so fingerprints renewed meanwhile
 * at a first LAN log-in are kept. The owner's account is never changed.
 */
export async function basculerActivationCompte(
  compteId: string,
  utilisateur: string,
): Promise<ResultatActivation> {
  const base = baseCourante();
  try {
    const change = await base.transaction("rw", base.comptes, base.journal, async () => {
      const stocke = (await base.comptes.get(compteId)) as unknown as CompteUtilisateur | undefined;
      if (!stocke || stocke.role === ROLE_PROPRIETAIRE) return stocke;
      const modifie: CompteUtilisateur = { ...stocke, actif: stocke.actif !== true };
      await base.comptes.put(modifie as unknown as Record<string, unknown>);
      await ecrireEntreeJournal(
        base,
        utilisateur,
        modifie.actif ? ACTIONS_JOURNAL.REACTIVATION_COLLAB : ACTIONS_JOURNAL.REVOCATION_COLLAB,
        modifie.identifiant,
        modifie.role,
      );
      return modifie;
    });
    if (!change) return { ok: false, message: "Ce compte n'existe plus sur cet appareil." };
    if (change.role === ROLE_PROPRIETAIRE) {
      return { ok: false, message: "Le compte du Propriétaire ne peut pas être révoqué." };
    }
    return {
      ok: true,
      compte: change,
      message: change.actif
        ? `Compte ${change.identifiant} réactivé.`
        : `Accès de ${change.identifiant} révoqué immédiatement.`,
    };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Changement d'accès du compte", erreur) };
  }
}
