// Key derivation and AES-256-GCM sealing of backups. The platform's Web Crypto
// is used when present; pages without it (plain http) use audited pure
// implementations that give the same bytes, so any device reads any backup.
import { gcm } from "@noble/ciphers/aes";
import { pbkdf2Bibliotheque } from "../../commun/pbkdf2";

/** An AES-256-GCM key derived from a pass phrase; its bytes are never handed out. */
export interface CleSauvegarde {
  /** Ciphertext followed by the 16-byte tag. */
  chiffrer(iv: Uint8Array, clair: Uint8Array): Promise<Uint8Array>;
  /** Rejects when the tag does not authenticate the data under this key. */
  dechiffrer(iv: Uint8Array, donnees: Uint8Array): Promise<Uint8Array>;
}

export type MoteurSauvegarde = (
  phrase: Uint8Array,
  sel: Uint8Array,
  iterations: number,
) => Promise<CleSauvegarde>;

const AES_GCM = (iv: Uint8Array): AesGcmParams => ({
  name: "AES-GCM",
  iv: iv as BufferSource,
  tagLength: 128,
});

/** Web Crypto: PBKDF2 straight into a non-exportable AES-GCM key. */
export const moteurSubtil: MoteurSauvegarde = async (phrase, sel, iterations) => {
  const base = await crypto.subtle.importKey("raw", phrase as BufferSource, "PBKDF2", false, [
    "deriveKey",
  ]);
  const cle = await crypto.subtle.deriveKey(
    { name: "PBKDF2", hash: "SHA-256", salt: sel as BufferSource, iterations },
    base,
    { name: "AES-GCM", length: 256 },
    false,
    ["encrypt", "decrypt"],
  );
  return {
    chiffrer: async (iv, clair) =>
      new Uint8Array(await crypto.subtle.encrypt(AES_GCM(iv), cle, clair as BufferSource)),
    dechiffrer: async (iv, donnees) =>
      new Uint8Array(await crypto.subtle.decrypt(AES_GCM(iv), cle, donnees as BufferSource)),
  };
};

/** Pure implementations, for pages where crypto.subtle does not exist. */
export const moteurBibliotheque: MoteurSauvegarde = async (phrase, sel, iterations) => {
  const octets = await pbkdf2Bibliotheque(phrase, sel, iterations);
  return {
    chiffrer: async (iv, clair) => gcm(octets, iv).encrypt(clair),
    dechiffrer: async (iv, donnees) => gcm(octets, iv).decrypt(donnees),
  };
};

/** Web Crypto where the page has it (a secure context), the pure implementations elsewhere. */
export function moteurSauvegardeDisponible(): MoteurSauvegarde {
  const subtil = globalThis.crypto?.subtle;
  return subtil && typeof subtil.deriveKey === "function" ? moteurSubtil : moteurBibliotheque;
}

/** PBKDF2-HMAC-SHA-256 over the phrase's UTF-8 bytes → AES-256-GCM key. */
export function deriverCleSauvegarde(
  phrase: string,
  sel: Uint8Array,
  iterations: number,
  moteur: MoteurSauvegarde = moteurSauvegardeDisponible(),
): Promise<CleSauvegarde> {
  return moteur(new TextEncoder().encode(phrase), sel, iterations);
}
