// PBKDF2-HMAC-SHA-256 for a 32-byte result, written for speed where crypto.subtle is
// missing (phones on plain http). The HMAC key's inner and outer states are computed
// once; each of the 600 000 rounds is then exactly two SHA-256 compressions of one
// fixed block, with no allocation and no copy through a generic hashing interface.
import { sha256 } from "@noble/hashes/sha2";
import { compresser, H0 } from "../../../commun/sha256";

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
