// PBKDF2-HMAC-SHA-256 for a 32-byte result, written for speed where crypto.subtle is
// missing (phones on plain http). The HMAC key's inner and outer states are computed
// once; each of the 600 000 rounds is then exactly two SHA-256 compressions of one
// fixed block, with no allocation and no copy through a generic hashing interface.
import { sha256 } from "@noble/hashes/sha2";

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
const H0 = new Int32Array([
  0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
]);

/** One SHA-256 compression: `sortie` = `etat` compressed with the 16 words `bloc` (w: 64 words). */
function compresser(etat: Int32Array, bloc: Int32Array, w: Int32Array, sortie: Int32Array): void {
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

function motsDe(octets: Uint8Array): Int32Array {
  const mots = new Int32Array(16);
  for (let i = 0; i < 64; i++) mots[i >> 2] |= octets[i] << (24 - 8 * (i & 3));
  return mots;
}

/** The state after the key block XOR `pad` (HMAC's inner or outer start). */
function etatApresCle(cle: Uint8Array, pad: number, w: Int32Array): Int32Array {
  const bloc = new Uint8Array(64);
  for (let i = 0; i < 64; i++) bloc[i] = (cle[i] ?? 0) ^ pad;
  const etat = new Int32Array(8);
  compresser(H0, motsDe(bloc), w, etat);
  return etat;
}

/** HMAC-SHA-256 of an arbitrary message from the two precomputed states (first round only). */
function hmacMessage(interne: Int32Array, externe: Int32Array, message: Uint8Array, w: Int32Array) {
  // Finishing a hash from a saved state: pad the message as if 64 key bytes came first.
  const longueur = 64 + message.length;
  const total = Math.ceil((message.length + 9) / 64) * 64;
  const donnees = new Uint8Array(total);
  donnees.set(message);
  donnees[message.length] = 0x80;
  const bits = longueur * 8;
  donnees[total - 4] = (bits >>> 24) & 0xff;
  donnees[total - 3] = (bits >>> 16) & 0xff;
  donnees[total - 2] = (bits >>> 8) & 0xff;
  donnees[total - 1] = bits & 0xff;
  let etat = Int32Array.from(interne);
  for (let i = 0; i < total; i += 64) {
    const suivant = new Int32Array(8);
    compresser(etat, motsDe(donnees.subarray(i, i + 64)), w, suivant);
    etat = suivant;
  }
  const bloc = blocDigest();
  bloc.set(etat);
  const sortie = new Int32Array(8);
  compresser(externe, bloc, w, sortie);
  return sortie;
}

/** A block holding a 32-byte digest after 64 key bytes: the digest, 0x80, length 768 bits. */
function blocDigest(): Int32Array {
  const bloc = new Int32Array(16);
  bloc[8] = 0x80000000 | 0;
  bloc[15] = (64 + 32) * 8;
  return bloc;
}

/** PBKDF2-HMAC-SHA-256, 32-byte result, as lower-case hexadecimal. */
export function pbkdf2Sha256Specialise(
  secret: Uint8Array,
  sel: Uint8Array,
  iterations: number,
): Uint8Array {
  const w = new Int32Array(64);
  const cle = secret.length > 64 ? sha256(secret) : secret;
  const interne = etatApresCle(cle, 0x36, w);
  const externe = etatApresCle(cle, 0x5c, w);
  const premier = new Uint8Array(sel.length + 4);
  premier.set(sel);
  premier[sel.length + 3] = 1; // block index 1, big-endian
  const u = hmacMessage(interne, externe, premier, w);
  const t = Int32Array.from(u);
  const bloc = blocDigest();
  const milieu = new Int32Array(8);
  for (let n = 1; n < iterations; n++) {
    bloc.set(u);
    compresser(interne, bloc, w, milieu);
    bloc.set(milieu);
    compresser(externe, bloc, w, u);
    for (let i = 0; i < 8; i++) t[i] ^= u[i];
  }
  const sortie = new Uint8Array(32);
  for (let i = 0; i < 32; i++) sortie[i] = (t[i >> 2] >>> (24 - 8 * (i & 3))) & 0xff;
  return sortie;
}
