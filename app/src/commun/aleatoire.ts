// Random identifiers built on crypto.getRandomValues only: crypto.randomUUID does
// not exist on pages served over plain http (secondary devices on the LAN).

/** `nombre` bytes from the platform's secure random generator. */
export function octetsAleatoires(nombre: number): Uint8Array {
  const octets = new Uint8Array(nombre);
  crypto.getRandomValues(octets);
  return octets;
}

/** Writes 16 bytes as an RFC 4122 version 4 UUID, forcing the version and variant bits. */
export function uuidDepuisOctets(source: Uint8Array): string {
  const octets = Uint8Array.from(source.subarray(0, 16));
  octets[6] = (octets[6] & 0x0f) | 0x40;
  octets[8] = (octets[8] & 0x3f) | 0x80;
  const hex = Array.from(octets, (o) => o.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** A new random UUID (RFC 4122 version 4, lower-case text form). */
export function nouvelUuid(): string {
  return uuidDepuisOctets(octetsAleatoires(16));
}
