// Light or dark theme, kept per device and per account in local storage. The
// palette itself lives in theme.css as variables switched by data-theme on <html>.
import "./theme.css";
import { cleDuCompte, ecrireCle, lireCle } from "./stockageLocal";

export type Theme = "clair" | "sombre";

export const CLE_THEME = "zobrix-theme";
export const THEME_DEFAUT: Theme = "clair";

function estTheme(valeur: unknown): valeur is Theme {
  return valeur === "clair" || valeur === "sombre";
}

/** The account's own choice, else "sombre" if the device last chose it, else "clair". */
export function lireTheme(compteId?: string | null): Theme {
  if (compteId) {
    const duCompte = lireCle(cleDuCompte(CLE_THEME, compteId));
    if (estTheme(duCompte)) return duCompte;
  }
  return lireCle(CLE_THEME) === "sombre" ? "sombre" : THEME_DEFAUT;
}

/** Sets the theme of the whole interface and remembers it for the device and the account. */
export function appliquerTheme(theme: Theme, compteId?: string | null): void {
  const retenu: Theme = estTheme(theme) ? theme : THEME_DEFAUT;
  if (typeof document !== "undefined") document.documentElement.dataset.theme = retenu;
  ecrireCle(CLE_THEME, retenu);
  if (compteId) ecrireCle(cleDuCompte(CLE_THEME, compteId), retenu);
}

export function themeInverse(theme: Theme): Theme {
  return theme === "sombre" ? "clair" : "sombre";
}

/** Text of the menu item that switches to the other theme. */
export function libelleBasculeTheme(theme: Theme): string {
  return theme === "sombre" ? "Mode clair" : "Mode sombre";
}
