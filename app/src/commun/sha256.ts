// SHA-256 written for speed on many short texts (the audit journal's check hashes
// 100 000 of them): one reused buffer, no allocation per block, the digest
// written as hexadecimal from a table. The compression is shared with the
// phone's PBKDF2.

const K = new Int32Array([
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]);
export const H0 = new Int32Array([
  0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
]);

/**
 * One SHA-256 compression: `sortie` = `etat` compressed with the 16 words `bloc`
 * (w: 64 words of scratch). `sortie` may be `etat` itself.
 */
export function compresser(
  etat: Int32Array,
  bloc: Int32Array,
  w: Int32Array,
  sortie: Int32Array,
): void {
  for (let i = 0; i < 16; i++) w[i] = bloc[i];
  for (let i = 16; i < 64; i++) {
    const a = w[i - 15];
    const b = w[i - 2];
    const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
    const s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
    w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
  }
  let a = etat[0];
  let b = etat[1];
  let c = etat[2];
  let d = etat[3];
  let e = etat[4];
  let f = etat[5];
  let g = etat[6];
  let h = etat[7];
  for (let i = 0; i < 64; i++) {
    const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
    const t1 = (h + S1 + ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
    const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
    const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
    h = g;
    g = f;
    f = e;
    e = (d + t1) | 0;
    d = c;
    c = b;
    b = a;
    a = (t1 + t2) | 0;
  }
  sortie[0] = (etat[0] + a) | 0;
  sortie[1] = (etat[1] + b) | 0;
  sortie[2] = (etat[2] + c) | 0;
  sortie[3] = (etat[3] + d) | 0;
  sortie[4] = (etat[4] + e) | 0;
  sortie[5] = (etat[5] + f) | 0;
  sortie[6] = (etat[6] + g) | 0;
  sortie[7] = (etat[7] + h) | 0;
}

const HEX = Array.from({ length: 256 }, (_, i) => i.toString(16).padStart(2, "0"));
const encodeur = new TextEncoder();
const w = new Int32Array(64);
const bloc = new Int32Array(16);
const etat = new Int32Array(8);
let tampon = new Uint8Array(4096);

/** SHA-256 of the UTF-8 bytes of `texte`, as 64 lower-case hexadecimal digits. */
export function sha256Hex(texte: string): string {
  // UTF-8 takes at most 3 bytes per UTF-16 unit; 72 more for the padding.
  if (tampon.length < texte.length * 3 + 72) tampon = new Uint8Array(texte.length * 3 + 4096);
  const o = tampon;
  const n = encodeur.encodeInto(texte, o).written;
  const total = (n + 72) & ~63; // message, 0x80, zeros, 8-byte length: whole blocks
  o[n] = 0x80;
  o.fill(0, n + 1, total - 8);
  const haut = Math.floor(n / 0x20000000); // bits above the low 32 of the bit length
  const bas = (n * 8) >>> 0;
  o[total - 8] = haut >>> 24;
  o[total - 7] = (haut >>> 16) & 0xff;
  o[total - 6] = (haut >>> 8) & 0xff;
  o[total - 5] = haut & 0xff;
  o[total - 4] = bas >>> 24;
  o[total - 3] = (bas >>> 16) & 0xff;
  o[total - 2] = (bas >>> 8) & 0xff;
  o[total - 1] = bas & 0xff;
  etat.set(H0);
  for (let p = 0; p < total; p += 64) {
    for (let i = 0, q = p; i < 16; i++, q += 4)
      bloc[i] = (o[q] << 24) | (o[q + 1] << 16) | (o[q + 2] << 8) | o[q + 3];
    compresser(etat, bloc, w, etat);
  }
  let hex = "";
  for (let i = 0; i < 8; i++) {
    const m = etat[i];
    hex += HEX[m >>> 24] + HEX[(m >>> 16) & 0xff] + HEX[(m >>> 8) & 0xff] + HEX[m & 0xff];
  }
  return hex;
}
