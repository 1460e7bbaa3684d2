// SHA-256 computed synchronously, so that it can run inside a store transaction
// (awaiting crypto.subtle there would let IndexedDB commit the transaction early).
import { sha256Hex } from "./sha256";

/** SHA-256 of the UTF-8 bytes of `texte`, as 64 lower-case hexadecimal digits. */
export function empreinteSha256(texte: string): string {
  return sha256Hex(texte);
}
