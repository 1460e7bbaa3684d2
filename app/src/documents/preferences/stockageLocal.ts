// Local key-value storage of the device for layout preferences. Every failure
// (storage missing, quota, private mode) is swallowed: preferences are a comfort,
// never a reason to break a screen.

export function lireTexteLocal(cle: string): string | null {
  try {
    return globalThis.localStorage?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

export function ecrireTexteLocal(cle: string, valeur: string): void {
  try {
    globalThis.localStorage?.setItem(cle, valeur);
  } catch {
    // The choice stays in force on screen but is not remembered.
  }
}

export function supprimerCleLocale(cle: string): void {
  try {
    globalThis.localStorage?.removeItem(cle);
  } catch {
    // Nothing to do: the defaults apply anyway.
  }
}

/** Parsed JSON of a stored key, or undefined when absent or not valid JSON. */
export function lireJsonLocal(cle: string): unknown {
  const texte = lireTexteLocal(cle);
  if (texte == null) return undefined;
  try {
    return JSON.parse(texte) as unknown;
  } catch {
    return undefined;
  }
}
