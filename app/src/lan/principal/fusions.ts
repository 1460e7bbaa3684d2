// Merging what the LAN server reports back into the owner's own lists. The owner
// stays the authority: the server brings only what it alone can know.
import type { InvitationEquipe } from "../invitations/invitation";

type Compte = Record<string, unknown>;

const texteNonVide = (v: unknown): v is string => typeof v === "string" && v !== "";

/**
 * Accounts to store after a pull. The server owns one thing only: a first access
 * done on a collaborator's device (new salt and fingerprints, `premier_acces`
 * false). Role, activity and names stay the owner's, so a revocation or any change
 * made meanwhile is never undone; accounts the owner no longer has are not revived.
 */
export function fusionnerComptes(locaux: readonly Compte[], recus: readonly Compte[]): Compte[] {
  const parId = new Map(recus.filter((c) => texteNonVide(c.id)).map((c) => [c.id as string, c]));
  const modifies: Compte[] = [];
  for (const local of locaux) {
    const recu = parId.get(String(local.id));
    if (
      recu &&
      local.premier_acces === true &&
      recu.premier_acces === false &&
      texteNonVide(recu.sel_hex) &&
      texteNonVide(recu.pin_hash_hex)
    ) {
      modifies.push({
        ...local,
        sel_hex: recu.sel_hex,
        pin_hash_hex: recu.pin_hash_hex,
        mot_de_passe_hash_hex:
          typeof recu.mot_de_passe_hash_hex === "string" ? recu.mot_de_passe_hash_hex : "",
        premier_acces: false,
      });
    }
  }
  return modifies;
}

/** Invitation statuses only move forward: active → reservee → one of the three final ones. */
const RANG_STATUT: Readonly<Record<string, number>> = {
  active: 0,
  reservee: 1,
  consommee: 2,
  expiree: 2,
  annulee: 2,
};

const cleInvitation = (i: { code?: unknown; cree_le?: unknown; collaborateur_id?: unknown }) =>
  `${String(i.code)}\u0000${String(i.cree_le)}\u0000${String(i.collaborateur_id)}`;

/**
 * The owner's invitation list with the statuses the server moved forward. Entries
 * are matched by code, creation time and collaborator; the owner's order and the
 * invitations only the owner has are kept; the server's extra entries are ignored.
 */
export function fusionnerInvitations(
  locales: readonly InvitationEquipe[],
  recues: readonly Record<string, unknown>[],
): { liste: InvitationEquipe[]; modifiee: boolean } {
  const statutsRecus = new Map(recues.map((r) => [cleInvitation(r), r.statut]));
  let modifiee = false;
  const liste = locales.map((locale) => {
    const statut = statutsRecus.get(cleInvitation(locale));
    if (typeof statut !== "string" || !(statut in RANG_STATUT)) return locale;
    if (RANG_STATUT[statut] <= (RANG_STATUT[locale.statut] ?? 0)) return locale;
    modifiee = true;
    return { ...locale, statut };
  });
  return { liste, modifiee };
}
