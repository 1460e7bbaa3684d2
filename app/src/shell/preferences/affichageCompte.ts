// What the root runs when an account becomes current (start, unlock, LAN log-in)
// or when the layout flips: read that account's choices first, then apply them.
import {
  appliquerPreferencesFormulaire,
  lirePreferencesFormulaire,
  type PreferencesFormulaire,
} from "./formulaire";
import { appliquerTheme, lireTheme, type Theme } from "./theme";

export function appliquerAffichageDuCompte(
  compteId: string | null | undefined,
  modeTelephone: boolean,
): { theme: Theme; preferences: PreferencesFormulaire } {
  const theme = lireTheme(compteId);
  const lues = lirePreferencesFormulaire(compteId, modeTelephone);
  appliquerTheme(theme, compteId);
  const preferences = appliquerPreferencesFormulaire(lues, compteId, modeTelephone);
  return { theme, preferences };
}
