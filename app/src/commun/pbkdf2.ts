// PIN and password fingerprints: PBKDF2-HMAC-SHA-256 over the secret's UTF-8 bytes.
// Phones load the interface over plain http where crypto.subtle is missing, so a pure
// implementation giving the same bytes takes over there.
import { pbkdf2Async } from "@noble/hashes/pbkdf2";
import { sha256 } from "@noble/hashes/sha2";

export const ITERATIONS_EMPREINTE = 600000;
const OCTETS_EMPREINTE = 32;

export function octetsVersHex(octets: Uint8Array): string {
  let texte = "";
  for (const octet of octets) texte += octet.toString(16).padStart(2, "0");
  return texte;
}

export function hexVersOctets(texte: string): Uint8Array {
  const octets = new Uint8Array(Math.floor(texte.length / 2));
  for (let i = 0; i < octets.length; i++) octets[i] = parseInt(texte.slice(2 * i, 2 * i + 2), 16);
  return octets;
}

export function genererSelHex(nombre = 16): string {
  const octets = new Uint8Array(nombre);
  crypto.getRandomValues(octets);
  return octetsVersHex(octets);
}

export type MoteurPbkdf2 = (
  secret: Uint8Array,
  sel: Uint8Array,
  iterations: number,
) => Promise<Uint8Array>;

export const pbkdf2NavigateurSur: MoteurPbkdf2 = async (secret, sel, iterations) => {
  const cle = await crypto.subtle.importKey("raw", secret as BufferSource, "PBKDF2", false, [
    "deriveBits",
  ]);
  const bits = await crypto.subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt: sel as BufferSource, iterations },
    cle,
    OCTETS_EMPREINTE * 8,
  );
  return new Uint8Array(bits);
};

export const pbkdf2Bibliotheque: MoteurPbkdf2 = (secret, sel, iterations) =>
  // asyncTick keeps the page responsive during the long loop.
  pbkdf2Async(sha256, secret, sel, { c: iterations, dkLen: OCTETS_EMPREINTE, asyncTick: 20 });

export function moteurDisponible(): MoteurPbkdf2 {
  const subtil = globalThis.crypto?.subtle;
  return subtil && typeof subtil.deriveBits === "function"
    ? pbkdf2NavigateurSur
    : pbkdf2Bibliotheque;
}

export async function deriverEmpreinte(
  secret: string,
  selHex: string,
  iterations = ITERATIONS_EMPREINTE,
  moteur: MoteurPbkdf2 = moteurDisponible(),
): Promise<string> {
  const octets = await moteur(new TextEncoder().encode(secret), hexVersOctets(selHex), iterations);
  return octetsVersHex(octets);
}
