// Creation of a collaborator account: the checks of the form, in their fixed
// order, and the account record built from it. Key derivation is slow (600 000
// PBKDF2 rounds) so everything that can refuse runs before it.
import type { CompteUtilisateur } from "../securite/compte";
import {
  ROLE_COLLABORATEUR_DEFAUT,
  estRoleCollaborateur,
  type RoleCollaborateur,
} from "../../records/roles/roles";

export interface SaisieCollaborateur {
  nomComplet: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: string;
  telephoneWhatsapp: string;
}

export const MESSAGE_SAISIE_COLLABORATEUR_INCOMPLETE =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
export const MESSAGE_IDENTIFIANT_EXISTANT = "Cet identifiant existe déjà sur cet appareil.";
export const LONGUEUR_MIN_MOT_DE_PASSE = 6;

export type ControleCollaborateur =
  | { ok: false; message: string }
  | { ok: true; identifiant: string; nomComplet: string; role: RoleCollaborateur };

/** Keeps only the digits of a typed PIN, at most six. */
export function filtrerPin(texte: string): string {
  return texte.replace(/\D/g, "").slice(0, 6);
}

export function controlerSaisieCollaborateur(
  saisie: SaisieCollaborateur,
  comptes: readonly Pick<CompteUtilisateur, "identifiant">[],
): ControleCollaborateur {
  const nomComplet = saisie.nomComplet.trim();
  const identifiant = saisie.identifiant.trim().toLowerCase();
  if (
    !nomComplet ||
    !identifiant ||
    saisie.motDePasse.length < LONGUEUR_MIN_MOT_DE_PASSE ||
    !/^\d{6}$/.test(saisie.pin)
  ) {
    return { ok: false, message: MESSAGE_SAISIE_COLLABORATEUR_INCOMPLETE };
  }
  if (comptes.some((compte) => String(compte.identifiant ?? "").toLowerCase() === identifiant)) {
    return { ok: false, message: MESSAGE_IDENTIFIANT_EXISTANT };
  }
  const role = estRoleCollaborateur(saisie.role) ? saisie.role : ROLE_COLLABORATEUR_DEFAUT;
  return { ok: true, identifiant, nomComplet, role };
}

export function construireCompteCollaborateur(
  controle: { identifiant: string; nomComplet: string; role: RoleCollaborateur },
  telephoneWhatsapp: string,
  empreintes: { sel_hex: string; pin_hash_hex: string; mot_de_passe_hash_hex: string },
  id: string,
  creeLe: string,
): CompteUtilisateur {
  return {
    id,
    identifiant: controle.identifiant,
    nom_affiche: controle.identifiant,
    nom_complet: controle.nomComplet,
    role: controle.role,
    sel_hex: empreintes.sel_hex,
    pin_hash_hex: empreintes.pin_hash_hex,
    mot_de_passe_hash_hex: empreintes.mot_de_passe_hash_hex,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: telephoneWhatsapp.trim(),
    cree_le: creeLe,
  };
}

export function messageCollaborateurCree(code: string): string {
  return `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`;
}
