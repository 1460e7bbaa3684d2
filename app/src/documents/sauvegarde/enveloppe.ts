// The backup file: one JSON object, the envelope, whose byte sequences are arrays
// of numbers 0–255. Written compactly and in pieces (every byte costs about 3.6
// characters instead of 8.6 indented, and no single string holds the file); the
// reader accepts the indented layout as well (lectureEnveloppe.ts).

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

/** Bytes per written piece: about 230 kB of text each. */
const OCTETS_PAR_MORCEAU = 64 * 1024;
const ZERO = 0x30;
const VIRGULE = 0x2c;

/** "n,n,…" of `octets` as ASCII bytes, written digit by digit (no string per number). */
function listeNombres(octets: Uint8Array): Uint8Array {
  const texte = new Uint8Array(octets.length * 4);
  let n = 0;
  for (let i = 0; i < octets.length; i += 1) {
    const v = octets[i];
    if (i > 0) texte[n++] = VIRGULE;
    if (v >= 100) texte[n++] = ZERO + Math.floor(v / 100);
    if (v >= 10) texte[n++] = ZERO + (Math.floor(v / 10) % 10);
    texte[n++] = ZERO + (v % 10);
  }
  return texte.subarray(0, n);
}

const texteAscii = (octets: Uint8Array) => new TextDecoder().decode(octets);

/** The envelope as compact JSON, in pieces (text, then the data's numbers as bytes). */
export function* ecrireEnveloppe(enveloppe: EnveloppeSauvegarde): Generator<string | Uint8Array> {
  const { sel, iv, donnees } = enveloppe;
  yield (
    `{"version":${enveloppe.version},"algorithme":${JSON.stringify(enveloppe.algorithme)},` +
    `"kdf":${JSON.stringify(enveloppe.kdf)},"iterations":${enveloppe.iterations},` +
    `"sel":[${texteAscii(listeNombres(sel))}],"iv":[${texteAscii(listeNombres(iv))}],` +
    `"donnees":[`
  );
  for (let debut = 0; debut < donnees.length; debut += OCTETS_PAR_MORCEAU) {
    if (debut > 0) yield ",";
    yield listeNombres(donnees.subarray(debut, debut + OCTETS_PAR_MORCEAU));
  }
  yield "]}\n";
}
