// Display preferences are a comfort, never a reason to fail: any local storage
// error (disabled storage, quota, private mode) reads as "nothing stored" and
// writes are dropped silently.

export function lireCle(cle: string): string | null {
  try {
    return globalThis.localStorage?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

export function ecrireCle(cle: string, valeur: string): void {
  try {
    globalThis.localStorage?.setItem(cle, valeur);
  } catch {
    // ignored on purpose, see above
  }
}

/** The per-account variant of a device key: the key, "-", the account id. */
export function cleDuCompte(cleAppareil: string, compteId: string): string {
  return `${cleAppareil}-${compteId}`;
}
