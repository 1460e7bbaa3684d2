// The backup file: one JSON object, the envelope, whose byte sequences are arrays
// of numbers 0–255. Written compactly and in pieces (every byte costs about 3.6
// characters instead of 8.6 indented, and no single string holds the file); the
// reader accepts the indented layout as well (lectureEnveloppe.ts).
import { OCTETS_PAR_MESSAGE_BRUT } from "../hote/enregistrementMorceaux";

export const VERSION_SAUVEGARDE = 1;
export const ALGORITHME_SAUVEGARDE = "AES-256-GCM";
export const KDF_SAUVEGARDE = "PBKDF2-SHA-256";
export const ITERATIONS_SAUVEGARDE = 600000;
/** Above this a file is refused: a forged count must not hold the restore for hours. */
export const ITERATIONS_MAX = 10_000_000;
export const OCTETS_SEL = 16;
export const OCTETS_IV = 12;
export const OCTETS_TAG = 16;
export const TYPE_MIME_SAUVEGARDE = "application/json";

/** "pnt-sauvegarde-<ms>.zobrix.json" */
export function nomFichierSauvegarde(ms: number): string {
  return `pnt-sauvegarde-${ms}.zobrix.json`;
}

/**
 * `EnveloppeSauvegarde`, with its three byte sequences held as bytes; the file
 * writes each as an array of numbers.
 */
export interface EnveloppeSauvegarde {
  version: number;
  algorithme: string;
  kdf: string;
  iterations: number;
  sel: Uint8Array;
  iv: Uint8Array;
  /** Ciphertext followed by the 16-byte authentication tag. */
  donnees: Uint8Array;
}

/**
 * Bytes per written piece: at most 4 characters a byte, so a piece's text fits one
 * raw host message and goes to the host without being copied again.
 */
const OCTETS_PAR_MORCEAU = OCTETS_PAR_MESSAGE_BRUT / 4;

// For each byte value, its decimal digits followed by a comma as ASCII, packed
// little-endian in 32 bits ("7," → 0x2c37), and how many of those bytes count.
const CODES = new Uint32Array(256);
const LONGUEURS = new Uint8Array(256);
for (let v = 0; v < 256; v += 1) {
  const texte = `${v},`;
  for (let i = 0; i < texte.length; i += 1) CODES[v] |= texte.charCodeAt(i) << (8 * i);
  LONGUEURS[v] = texte.length;
}

/**
 * "n,n,…,n," of `octets` as ASCII bytes, each number and its comma written by one
 * 32-bit store from the table (the bytes beyond its length are overwritten next).
 */
function nombresSuivisDeVirgules(octets: Uint8Array): Uint8Array {
  const texte = new Uint8Array(octets.length * 4);
  const vue = new DataView(texte.buffer);
  let n = 0;
  for (let i = 0; i < octets.length; i += 1) {
    const v = octets[i];
    vue.setUint32(n, CODES[v], true);
    n += LONGUEURS[v];
  }
  return texte.subarray(0, n);
}

/** "n,n,…" of `octets` as text (the short sequences). */
const listeNombres = (octets: Uint8Array) =>
  new TextDecoder().decode(nombresSuivisDeVirgules(octets)).slice(0, -1);

/** The envelope as compact JSON, in pieces (text, then the data's numbers as bytes). */
export function* ecrireEnveloppe(enveloppe: EnveloppeSauvegarde): Generator<string | Uint8Array> {
  const { sel, iv, donnees } = enveloppe;
  yield (
    `{"version":${enveloppe.version},"algorithme":${JSON.stringify(enveloppe.algorithme)},` +
    `"kdf":${JSON.stringify(enveloppe.kdf)},"iterations":${enveloppe.iterations},` +
    `"sel":[${listeNombres(sel)}],"iv":[${listeNombres(iv)}],"donnees":[`
  );
  for (let debut = 0; debut < donnees.length; debut += OCTETS_PAR_MORCEAU) {
    const texte = nombresSuivisDeVirgules(donnees.subarray(debut, debut + OCTETS_PAR_MORCEAU));
    // The last number of the list takes no comma.
    yield debut + OCTETS_PAR_MORCEAU >= donnees.length ? texte.subarray(0, -1) : texte;
  }
  yield "]}\n";
}
