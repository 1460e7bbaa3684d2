// The PIN check of the login screen: the checks run in order and the first failure
// is the only one reported. The key derivation runs last, only when it can matter.
import { trouverCompteParIdentifiant, type CompteUtilisateur } from "../securite/compte";
import { deriverEmpreinte } from "../../commun/pbkdf2";

export type ResultatConnexion =
  { ok: true; compte: CompteUtilisateur } | { ok: false; message: string; viderPin: boolean };

export function refusConnexion(message: string, viderPin = false): ResultatConnexion {
  return { ok: false, message, viderPin };
}

/** What can be refused before any key derivation; ok gives the account whose PIN to check. */
export function controlerSaisieConnexion(
  comptes: readonly CompteUtilisateur[],
  nom: string,
  pin: string,
): ResultatConnexion {
  if (!nom.trim()) return refusConnexion("Sélectionnez ou saisissez votre identifiant.");
  if (!/^\d{6}$/.test(pin))
    return refusConnexion("Saisissez votre code PIN personnel à 6 chiffres.");
  const compte = trouverCompteParIdentifiant(comptes, nom);
  if (!compte) return refusConnexion("Identifiant introuvable sur cet appareil.");
  if (compte.actif !== true) return refusConnexion("Ce compte a été révoqué par le Propriétaire.");
  return { ok: true, compte };
}

export async function verifierConnexion(
  comptes: readonly CompteUtilisateur[],
  nom: string,
  pin: string,
  deriver: (pin: string, selHex: string) => Promise<string> = deriverEmpreinte,
): Promise<ResultatConnexion> {
  const saisie = controlerSaisieConnexion(comptes, nom, pin);
  if (!saisie.ok) return saisie;
  let empreinte: string;
  try {
    empreinte = await deriver(pin, saisie.compte.sel_hex);
  } catch {
    return refusConnexion(
      "Vérification du code PIN impossible sur cet appareil. Veuillez réessayer.",
      true,
    );
  }
  if (empreinte !== saisie.compte.pin_hash_hex)
    return refusConnexion("Code PIN incorrect. Veuillez réessayer.", true);
  return { ok: true, compte: saisie.compte };
}

/** Status line under the six dots. */
export function texteEtatPin(nombreChiffres: number, enVerification: boolean): string {
  if (enVerification) return "Vérification sécurisée…";
  if (nombreChiffres === 0) return "Saisissez vos 6 chiffres";
  if (nombreChiffres < 6) return `${nombreChiffres} / 6 chiffres saisis`;
  return "PIN complet — prêt à déverrouiller";
}

/** Keeps only digits, at most six: what the PIN fields accept while typing. */
export function filtrerPin(texte: string): string {
  return texte.replace(/\D/g, "").slice(0, 6);
}
