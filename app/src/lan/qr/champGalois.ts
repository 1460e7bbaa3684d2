// Arithmetic of GF(256) with the polynomial x⁸ + x⁴ + x³ + x² + 1 and generator 2,
// used by the Reed–Solomon codewords of QR symbols. The tables are built once.

const POLYNOME_PRIMITIF = 0x11d;

/** 2^i for i in 0..511: the 255 powers, repeated, so a sum of two logarithms needs no reduction. */
export const EXPOSANTS = new Uint8Array(512);
/** Logarithm base 2 of 1..255 (entry 0 unused). */
export const LOGARITHMES = new Uint8Array(256);

{
  let valeur = 1;
  for (let i = 0; i < 255; i++) {
    EXPOSANTS[i] = valeur;
    LOGARITHMES[valeur] = i;
    valeur <<= 1;
    if (valeur & 0x100) valeur ^= POLYNOME_PRIMITIF;
  }
  for (let i = 255; i < 512; i++) EXPOSANTS[i] = EXPOSANTS[i - 255];
}

export function multiplier(a: number, b: number): number {
  return a === 0 || b === 0 ? 0 : EXPOSANTS[LOGARITHMES[a] + LOGARITHMES[b]];
}

/** Coefficients (highest degree first, leading 1 left out) of ∏ (x − 2^i) for i < degre. */
export function polynomeGenerateur(degre: number): Uint8Array {
  // Built with the leading coefficient kept, then dropped.
  let poly = [1];
  for (let i = 0; i < degre; i++) {
    const suivant = new Array<number>(poly.length + 1).fill(0);
    for (let j = 0; j < poly.length; j++) {
      suivant[j] ^= poly[j];
      suivant[j + 1] ^= multiplier(poly[j], EXPOSANTS[i]);
    }
    poly = suivant;
  }
  return Uint8Array.from(poly.slice(1));
}

/** Remainder of bloc·x^n divided by the generator of degree n: the n correction codewords. */
export function codewordsCorrection(bloc: Uint8Array, generateur: Uint8Array): Uint8Array {
  const reste = new Uint8Array(generateur.length);
  for (const octet of bloc) {
    const facteur = octet ^ reste[0];
    reste.copyWithin(0, 1);
    reste[reste.length - 1] = 0;
    if (facteur !== 0) {
      for (let j = 0; j < generateur.length; j++) reste[j] ^= multiplier(generateur[j], facteur);
    }
  }
  return reste;
}
