// Sealing and opening a backup: the payload's bytes under a key derived from the
// pass phrase, and back. The phrase is used for the derivation only.
import { octetsAleatoires } from "../../commun/aleatoire";
import { deriverCleSauvegarde, type MoteurSauvegarde } from "./chiffrement";
import { encoderContenu, lireContenu, type ContenuSauvegarde } from "./contenu";
import {
  ALGORITHME_SAUVEGARDE,
  ITERATIONS_MAX,
  ITERATIONS_SAUVEGARDE,
  KDF_SAUVEGARDE,
  OCTETS_IV,
  OCTETS_SEL,
  OCTETS_TAG,
  VERSION_SAUVEGARDE,
  type EnveloppeSauvegarde,
} from "./enveloppe";

export const LONGUEUR_MIN_PHRASE = 6;
export const MESSAGE_PHRASE_SAUVEGARDE_COURTE =
  "La phrase de sauvegarde doit contenir au moins 6 caractères.";

/** At least 6 characters, counted as UTF-16 code units. */
export function phraseAcceptable(phrase: unknown): phrase is string {
  return typeof phrase === "string" && phrase.length >= LONGUEUR_MIN_PHRASE;
}

/** Where a long operation is: shown while the dialog waits. */
export type EtapeSauvegarde = "lecture" | "derivation" | "chiffrement" | "dechiffrement";

/**
 * Encrypts the payload (an object, or its bytes already encoded) under a fresh
 * salt and vector. Throws the French message for a phrase under 6 characters.
 */
export async function chiffrerSauvegarde(
  contenu: ContenuSauvegarde | Uint8Array,
  phrase: string,
  iterations = ITERATIONS_SAUVEGARDE,
  moteur?: MoteurSauvegarde,
  surEtape?: (etape: EtapeSauvegarde) => void,
): Promise<EnveloppeSauvegarde> {
  if (!phraseAcceptable(phrase)) throw new Error(MESSAGE_PHRASE_SAUVEGARDE_COURTE);
  const clair = contenu instanceof Uint8Array ? contenu : encoderContenu(contenu);
  const sel = octetsAleatoires(OCTETS_SEL);
  const iv = octetsAleatoires(OCTETS_IV);
  surEtape?.("derivation");
  const cle = await deriverCleSauvegarde(phrase, sel, iterations, moteur);
  surEtape?.("chiffrement");
  const donnees = await cle.chiffrer(iv, clair);
  return {
    version: VERSION_SAUVEGARDE,
    algorithme: ALGORITHME_SAUVEGARDE,
    kdf: KDF_SAUVEGARDE,
    iterations,
    sel,
    iv,
    donnees,
  };
}

/** Thrown by `dechiffrerSauvegarde`; the screens show one message for every cause. */
export class ErreurSauvegardeIllisible extends Error {
  constructor(raison: string) {
    super(`Sauvegarde illisible : ${raison}`);
    this.name = "ErreurSauvegardeIllisible";
  }
}

/**
 * Opens an envelope: checks its shape (before the slow derivation), derives the
 * key (600 000 iterations when the count is 0 or missing), authenticates and
 * decrypts, then reads the payload. Throws `ErreurSauvegardeIllisible`.
 */
export async function dechiffrerSauvegarde(
  enveloppe: EnveloppeSauvegarde,
  phrase: string,
  moteur?: MoteurSauvegarde,
  surEtape?: (etape: EtapeSauvegarde) => void,
): Promise<ContenuSauvegarde> {
  const iterations = enveloppe.iterations || ITERATIONS_SAUVEGARDE;
  if (!Number.isInteger(iterations) || iterations < 1 || iterations > ITERATIONS_MAX) {
    throw new ErreurSauvegardeIllisible("nombre d'itérations hors limites");
  }
  if (
    enveloppe.sel?.length !== OCTETS_SEL ||
    enveloppe.iv?.length !== OCTETS_IV ||
    !(enveloppe.donnees?.length >= OCTETS_TAG)
  ) {
    throw new ErreurSauvegardeIllisible("enveloppe incomplète");
  }
  surEtape?.("derivation");
  const cle = await deriverCleSauvegarde(phrase, enveloppe.sel, iterations, moteur);
  surEtape?.("dechiffrement");
  let clair: Uint8Array;
  try {
    clair = await cle.dechiffrer(enveloppe.iv, enveloppe.donnees);
  } catch {
    throw new ErreurSauvegardeIllisible("phrase incorrecte ou données modifiées");
  }
  const contenu = lireContenu(clair);
  if (!contenu) throw new ErreurSauvegardeIllisible("contenu étranger à l'application");
  return contenu;
}
