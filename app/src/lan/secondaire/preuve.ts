// Log-in proof: the phone shows it knows a fingerprint without sending it, by an
// HMAC-SHA-256 keyed by the fingerprint's 32 bytes over the server's single-use challenge.
import { hmac } from "@noble/hashes/hmac";
import { sha256 } from "@noble/hashes/sha2";
import { bytesToHex, hexToBytes } from "@noble/hashes/utils";

const encodeur = new TextEncoder();

export function preuveDefi(empreinteHex: string, defi: string): string {
  if (!empreinteHex) return "";
  return bytesToHex(hmac(sha256, hexToBytes(empreinteHex), encodeur.encode(defi)));
}
