// Random identifiers built on crypto.getRandomValues only: crypto.randomUUID does
// not exist on pages served over plain http (secondary devices on the LAN).

/** `nombre` bytes from the platform's secure random generator. */
export function octetsAleatoires(nombre: number): Uint8Array {
  const octets = new Uint8Array(nombre);
  crypto.getRandomValues(octets);
  return octets;
}

// Bytes for identifiers come from a reserve filled 4 KiB at a time from the same
// generator: one call per 256 identifiers instead of one each, which a bulk save
// of 50 000 records (two identifiers and a journal id each) feels.
const TAILLE_RESERVE = 4096;
let reserve: Uint8Array = new Uint8Array(0);
let position = 0;

/** `nombre` (at most 4096) random bytes for an identifier; each byte is handed out once. */
export function octetsIdentifiant(nombre: number): Uint8Array {
  if (position + nombre > reserve.length) {
    reserve = octetsAleatoires(TAILLE_RESERVE);
    position = 0;
  }
  const octets = reserve.subarray(position, position + nombre);
  position += nombre;
  return octets;
}

const HEX = Array.from({ length: 256 }, (_, o) => o.toString(16).padStart(2, "0"));

/** Writes 16 bytes as an RFC 4122 version 4 UUID, forcing the version and variant bits. */
export function uuidDepuisOctets(source: Uint8Array): string {
  let texte = "";
  for (let i = 0; i < 16; i += 1) {
    const o = source[i];
    const octet = i === 6 ? (o & 0x0f) | 0x40 : i === 8 ? (o & 0x3f) | 0x80 : o;
    texte += (i === 4 || i === 6 || i === 8 || i === 10 ? "-" : "") + HEX[octet];
  }
  return texte;
}

/** A new random UUID (RFC 4122 version 4, lower-case text form). */
export function nouvelUuid(): string {
  return uuidDepuisOctets(octetsIdentifiant(16));
}
