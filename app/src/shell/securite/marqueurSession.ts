// The open session is remembered for the life of the window only (session storage):
// a reload keeps it, a new start of the application asks for the PIN again.
export const CLE_SESSION = "zobrix-session-uid";

export function lireMarqueurSession(): string {
  try {
    return sessionStorage.getItem(CLE_SESSION) ?? "";
  } catch {
    return "";
  }
}

export function ecrireMarqueurSession(idCompte: string): void {
  try {
    sessionStorage.setItem(CLE_SESSION, idCompte);
  } catch {
    // A storage refusal only costs a PIN prompt after a reload.
  }
}

export function effacerMarqueurSession(): void {
  try {
    sessionStorage.removeItem(CLE_SESSION);
  } catch {
    // Nothing to forget when storage is unavailable.
  }
}
