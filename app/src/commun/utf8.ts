// UTF-8 encoding of large texts (backup payloads, sync packages, exported files).
// A plain loop over the code units: in Chromium, TextEncoder costs several times
// the JSON text it encodes once the text holds a character above U+00FF (a two-byte
// string, e.g. "œ"), while this loop costs a fraction of it. Same bytes as
// TextEncoder: a lone surrogate becomes U+FFFD.

/**
 * Encodes `texte` from code unit `debut` up to `fin` into `cible` from byte
 * `position`, stopping before a character that does not fit whole (as
 * `TextEncoder.encodeInto`). Returns the code unit reached and the byte position
 * reached.
 */
export function encoderUtf8Dans(
  texte: string,
  cible: Uint8Array,
  position = 0,
  debut = 0,
  fin = texte.length,
): { lu: number; position: number } {
  const limite = cible.length;
  let p = position;
  let i = debut;
  for (; i < fin; i += 1) {
    let c = texte.charCodeAt(i);
    if (c < 0x80) {
      if (p >= limite) break;
      cible[p++] = c;
    } else if (c < 0x800) {
      if (p + 2 > limite) break;
      cible[p++] = 0xc0 | (c >> 6);
      cible[p++] = 0x80 | (c & 0x3f);
    } else if (
      c >= 0xd800 &&
      c < 0xdc00 &&
      i + 1 < fin &&
      (texte.charCodeAt(i + 1) & 0xfc00) === 0xdc00
    ) {
      if (p + 4 > limite) break;
      c = 0x10000 + ((c - 0xd800) << 10) + (texte.charCodeAt(i + 1) - 0xdc00);
      i += 1;
      cible[p++] = 0xf0 | (c >> 18);
      cible[p++] = 0x80 | ((c >> 12) & 0x3f);
      cible[p++] = 0x80 | ((c >> 6) & 0x3f);
      cible[p++] = 0x80 | (c & 0x3f);
    } else {
      if (p + 3 > limite) break;
      if (c >= 0xd800 && c < 0xe000) c = 0xfffd;
      cible[p++] = 0xe0 | (c >> 12);
      cible[p++] = 0x80 | ((c >> 6) & 0x3f);
      cible[p++] = 0x80 | (c & 0x3f);
    }
  }
  return { lu: i, position: p };
}

/** Bytes written one text after another into one buffer that grows by doubling. */
export class TamponUtf8 {
  private octets: Uint8Array;
  private taille = 0;

  constructor(capacite = 1 << 20) {
    this.octets = new Uint8Array(capacite);
  }

  /** Appends `texte[debut, fin)` as UTF-8. */
  ecrire(texte: string, debut = 0, fin = texte.length): void {
    // At most 3 bytes per code unit (a pair of units makes 4).
    const besoin = this.taille + 3 * (fin - debut);
    if (besoin > this.octets.length) {
      const plus = new Uint8Array(Math.max(besoin, 2 * this.octets.length));
      plus.set(this.octets.subarray(0, this.taille));
      this.octets = plus;
    }
    this.taille = encoderUtf8Dans(texte, this.octets, this.taille, debut, fin).position;
  }

  /** The bytes written so far (a view on the buffer, not a copy). */
  contenu(): Uint8Array {
    return this.octets.subarray(0, this.taille);
  }
}
