// Byte and name encodings of the host bridge: file contents always travel as
// standard base64 (RFC 4648, with padding), text files as their UTF-8 bytes.

const ALPHABET_BASE64 = new TextEncoder().encode(
  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/",
);
const EGAL = 0x3d;
const decodeurAscii = new TextDecoder();

/**
 * Standard base64 of raw bytes. Written into a byte array and decoded once: no
 * intermediate string of one character per byte, and no argument spreading, so
 * large files neither overflow the call stack nor double in memory.
 */
export function octetsVersBase64(octets: Uint8Array): string {
  return decodeurAscii.decode(base64EnOctetsAscii(octets));
}

/** The characters of `octetsVersBase64` as ASCII bytes (a worker hands them over without copy). */
export function base64EnOctetsAscii(octets: Uint8Array): Uint8Array {
  const n = octets.length;
  const sortie = new Uint8Array(Math.ceil(n / 3) * 4);
  let j = 0;
  let i = 0;
  for (; i + 2 < n; i += 3) {
    const v = (octets[i] << 16) | (octets[i + 1] << 8) | octets[i + 2];
    sortie[j++] = ALPHABET_BASE64[v >> 18];
    sortie[j++] = ALPHABET_BASE64[(v >> 12) & 63];
    sortie[j++] = ALPHABET_BASE64[(v >> 6) & 63];
    sortie[j++] = ALPHABET_BASE64[v & 63];
  }
  if (i < n) {
    const deux = i + 1 < n;
    const v = (octets[i] << 16) | ((deux ? octets[i + 1] : 0) << 8);
    sortie[j++] = ALPHABET_BASE64[v >> 18];
    sortie[j++] = ALPHABET_BASE64[(v >> 12) & 63];
    sortie[j++] = deux ? ALPHABET_BASE64[(v >> 6) & 63] : EGAL;
    sortie[j++] = EGAL;
  }
  return sortie;
}

/** Base64 of the UTF-8 bytes of a text (CSV, backup, sync package). */
export function texteVersBase64(texte: string): string {
  return octetsVersBase64(new TextEncoder().encode(texte));
}

/** Bytes of a base64 text; line breaks and spaces are ignored. Throws on invalid input. */
export function base64VersOctets(base64: string): Uint8Array {
  const binaire = atob(base64.replace(/[\s]/g, ""));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
  return octets;
}

/**
 * Reduces a display name to a folder name: accents removed (NFD, combining marks
 * U+0300–U+036F dropped), then every character other than ASCII letters, digits,
 * space, "_" and "-" dropped, trimmed; "ZOBRIX" when nothing is left.
 */
export function nettoyerNomDossierApplication(nom: string): string {
  const sansAccents = nom.normalize("NFD").replace(/[\u0300-\u036f]/g, "");
  const propre = sansAccents.replace(/[^A-Za-z0-9 _-]/g, "").trim();
  return propre || "ZOBRIX";
}

// Name of the folder under the user's Documents where every file of the
// application is written; it has been fixed since the first release, so files
// saved by earlier versions and by this one end up side by side.
const NOM_DOSSIER_DOCUMENTS = "ZOBRIX Diveviz Evorarir Edi";

/** Folder name sent to the hosts with every saved file. */
export function nomDossierApplication(): string {
  return nettoyerNomDossierApplication(NOM_DOSSIER_DOCUMENTS);
}
