// Checks of the join page, in the order the member meets them; each gives the first
// failure only.

export const chiffresSeulement = (texte: string, max = 6): string =>
  texte.replace(/\D/g, "").slice(0, max);

const sixChiffres = (texte: string) => /^\d{6}$/.test(texte);

export function verifierCode(code: string): string {
  return sixChiffres(code)
    ? ""
    : "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.";
}

export interface SaisieConnexion {
  identifiant: string;
  pin: string;
  motDePasse: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  nouveauPin: string;
  confirmationPin: string;
}

/** Before anything is asked from the server. */
export function verifierIdentifiantEtPin(s: SaisieConnexion): string {
  if (!s.identifiant.trim()) return "Saisissez votre identifiant collaborateur.";
  if (!sixChiffres(s.pin)) return "Saisissez votre code PIN à 6 chiffres.";
  return "";
}

/** Once the salt is known: password, then the first-access personalisation. */
export function verifierSaisieConnexion(s: SaisieConnexion): string {
  if (s.aMotDePasse && !s.motDePasse) return "Saisissez votre mot de passe.";
  if (!s.premierAcces) return "";
  if (s.nouveauMotDePasse.length < 6)
    return "Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.";
  if (s.confirmationMotDePasse !== s.nouveauMotDePasse)
    return "La confirmation du nouveau mot de passe ne correspond pas.";
  if (s.aMotDePasse && s.nouveauMotDePasse === s.motDePasse)
    return "Choisissez un mot de passe différent du mot de passe initial.";
  if (!sixChiffres(s.nouveauPin))
    return "Votre nouveau PIN personnel doit comporter exactement 6 chiffres.";
  if (s.confirmationPin !== s.nouveauPin)
    return "La confirmation du nouveau PIN ne correspond pas.";
  if (s.nouveauPin === s.pin) return "Choisissez un PIN personnel différent du PIN initial.";
  return "";
}

export const MESSAGE_PREMIER_ACCES_DETECTE =
  "Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.";
