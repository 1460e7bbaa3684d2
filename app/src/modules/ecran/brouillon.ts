// Creation draft of a module form, kept in local storage so that an abandoned
// new record comes back the next time. Storage errors are ignored: the draft is
// a convenience, never a reason to block the form.
import type { ValeursFiche } from "../../records/catalogue/types";

export function cleBrouillon(moduleId: string, modeFormation: boolean): string {
  return `zobrix-draft-${moduleId}-${modeFormation ? "form" : "op"}`;
}

function stockage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

/** The stored draft; a missing or unreadable one counts as empty. */
export function lireBrouillon(cle: string): ValeursFiche {
  try {
    const texte = stockage()?.getItem(cle);
    if (!texte) return {};
    const valeur: unknown = JSON.parse(texte);
    return valeur !== null && typeof valeur === "object" && !Array.isArray(valeur)
      ? (valeur as ValeursFiche)
      : {};
  } catch {
    return {};
  }
}

export function ecrireBrouillon(cle: string, valeurs: ValeursFiche): void {
  try {
    stockage()?.setItem(cle, JSON.stringify(valeurs));
  } catch {
    // Full or forbidden storage: the form keeps working without a draft.
  }
}

export function supprimerBrouillon(cle: string): void {
  try {
    stockage()?.removeItem(cle);
  } catch {
    // Same as above.
  }
}
