// The LAN session token lives in the tab's session storage. Storage failures are
// ignored: reading gives "", writing does nothing. Only a refusal of the session by
// the owner's server (401/403) removes it, never a network failure.

export const CLE_JETON_WIFI = "zobrix-wifi-secondary-token";

export function lireJetonWifi(): string {
  try {
    return sessionStorage.getItem(CLE_JETON_WIFI) ?? "";
  } catch {
    return "";
  }
}

export function ecrireJetonWifi(jeton: string): void {
  try {
    if (jeton) sessionStorage.setItem(CLE_JETON_WIFI, jeton);
    else sessionStorage.removeItem(CLE_JETON_WIFI);
  } catch {
    // Private browsing or a full storage: the session lasts as long as the page.
  }
}
