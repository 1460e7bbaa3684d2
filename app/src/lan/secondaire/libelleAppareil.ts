// The device label a phone sends when it joins and logs in; the owner sees it in
// the list of connected devices.

export function libelleAppareil(
  agentUtilisateur: string = globalThis.navigator?.userAgent ?? "",
): string {
  const ua = agentUtilisateur.toLowerCase();
  if (ua.includes("android")) return "Téléphone / Tablette Android";
  if (ua.includes("iphone") || ua.includes("ipad") || ua.includes("ios")) return "iPhone / iPad";
  if (ua.includes("windows")) return "Ordinateur Windows";
  if (ua.includes("mac")) return "Ordinateur Mac";
  return "Navigateur collaborateur";
}
