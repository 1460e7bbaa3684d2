// SHA-256 computed synchronously, so that it can run inside a store transaction
// (awaiting crypto.subtle there would let IndexedDB commit the transaction early).
import { sha256 } from "@noble/hashes/sha2";
import { bytesToHex } from "@noble/hashes/utils";

// One encoder for every call: the journal check hashes 100 000 texts in a row.
const encodeur = new TextEncoder();

/** SHA-256 of the UTF-8 bytes of `texte`, as 64 lower-case hexadecimal digits. */
export function empreinteSha256(texte: string): string {
  return bytesToHex(sha256(encodeur.encode(texte)));
}
