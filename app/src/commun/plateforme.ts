// The system the interface runs on, read from the browser's user-agent text: messages
// that name Windows are shown on Windows only.

export function estWindows(
  agentUtilisateur: string = globalThis.navigator?.userAgent ?? "",
): boolean {
  return /windows/i.test(agentUtilisateur);
}
