// The invitation list kept in table `meta` under `invitations_equipe`, newest first.
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import type { InvitationEquipe } from "./invitation";

export const CLE_INVITATIONS = "invitations_equipe";

function estInvitation(valeur: unknown): valeur is InvitationEquipe {
  if (!valeur || typeof valeur !== "object") return false;
  const v = valeur as Record<string, unknown>;
  return typeof v.code === "string" && typeof v.collaborateur_id === "string";
}

/** A stored value as an invitation list: anything that is not a list reads as empty. */
export function listeInvitationsDepuis(valeur: unknown): InvitationEquipe[] {
  return Array.isArray(valeur) ? valeur.filter(estInvitation) : [];
}

/** The stored list, or undefined when nothing is stored (the caller keeps its own then). */
export async function lireInvitationsStockees(): Promise<InvitationEquipe[] | undefined> {
  const ligne = await baseCourante().meta.get(CLE_INVITATIONS);
  return ligne === undefined ? undefined : listeInvitationsDepuis(ligne.valeur);
}

/** Stores the list; to be called inside a transaction over `meta` or on its own. */
export async function ecrireInvitations(liste: readonly InvitationEquipe[]): Promise<void> {
  await baseCourante().meta.put({ cle: CLE_INVITATIONS, valeur: [...liste] });
}

export async function enregistrerInvitations(
  liste: readonly InvitationEquipe[],
): Promise<{ ok: true } | { ok: false; message: string }> {
  try {
    await ecrireInvitations(liste);
    return { ok: true };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Enregistrement des invitations", erreur) };
  }
}
