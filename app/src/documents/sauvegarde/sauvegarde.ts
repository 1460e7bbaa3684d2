// Sealing and opening a backup: the payload's bytes under a key derived from the
// pass phrase, and back. The phrase is used for the derivation only.
import { octetsAleatoires } from "../../commun/aleatoire";
import { deriverCleSauvegarde, type CleSauvegarde, type MoteurSauvegarde } from "./chiffrement";
import { encoderContenu, lireContenu, type ContenuSauvegarde } from "./contenu";
import { LecteurEnveloppe, tranchesSource } from "./lectureEnveloppe";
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
  cleDerivee?: CleSauvegarde,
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
  let cle = cleDerivee;
  if (!cle) {
    surEtape?.("derivation");
    cle = await deriverCleSauvegarde(phrase, enveloppe.sel, iterations, moteur);
  }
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

/** Bytes of the content checked before the rest of a large file is read. */
export const OCTETS_VERIFIES_EN_TETE = 64;

const estEspaceJson = (b: number) => b === 0x20 || b === 0x0a || b === 0x0d || b === 0x09;

/**
 * Whether decrypted bytes can begin a content this application reads: UTF-8 JSON
 * text opening an object (a byte-order mark and white space allowed first, no
 * control character). Every content `lireContenu` accepts passes; bytes decrypted
 * under a wrong key pass about once in a million tries, and the full check follows.
 */
export function debutDeContenuPlausible(octets: Uint8Array): boolean {
  let i = octets[0] === 0xef && octets[1] === 0xbb && octets[2] === 0xbf ? 3 : 0;
  while (i < octets.length && estEspaceJson(octets[i])) i += 1;
  if (i < octets.length && octets[i] !== 0x7b) return false;
  if (octets.some((b) => b < 0x20 && !estEspaceJson(b))) return false;
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(octets, { stream: true });
  } catch {
    return false;
  }
  return true;
}

/**
 * The first bytes of the content, without the tag check (which needs the whole
 * data): GCM enciphers with a counter stream, so enciphering zeros under the same
 * key and vector gives that stream. Nothing computed here leaves this function.
 */
async function dechiffrerDebut(
  cle: CleSauvegarde,
  iv: Uint8Array,
  chiffre: Uint8Array,
): Promise<Uint8Array> {
  const flux = await cle.chiffrer(iv, new Uint8Array(chiffre.length));
  return chiffre.map((b, i) => b ^ flux[i]);
}

/**
 * Reads, checks and opens a backup file (Blob, bytes or text). The envelope is
 * checked while it is read; once the key material has been read and more of the
 * file remains, the key is derived and the phrase checked on the first bytes of
 * the content, so a wrong phrase is refused without reading a large file whole.
 * Then as `dechiffrerSauvegarde`. Throws `ErreurSauvegardeIllisible`.
 */
export async function ouvrirSauvegarde(
  source: Blob | Uint8Array | string,
  phrase: string,
  moteur?: MoteurSauvegarde,
  surEtape?: (etape: EtapeSauvegarde) => void,
): Promise<ContenuSauvegarde> {
  surEtape?.("lecture");
  const lecteur = new LecteurEnveloppe();
  let cle: CleSauvegarde | undefined;
  for await (const { octets, derniere } of tranchesSource(source)) {
    lecteur.lire(octets);
    if (lecteur.refuse) throw new ErreurSauvegardeIllisible("enveloppe invalide");
    const debut = cle || derniere ? null : lecteur.debut(OCTETS_VERIFIES_EN_TETE);
    if (debut) {
      surEtape?.("derivation");
      cle = await deriverCleSauvegarde(phrase, debut.sel, debut.iterations, moteur);
      const clair = await dechiffrerDebut(cle, debut.iv, debut.premiers);
      if (!debutDeContenuPlausible(clair)) {
        throw new ErreurSauvegardeIllisible("phrase incorrecte ou données modifiées");
      }
      surEtape?.("lecture");
    }
  }
  const enveloppe = lecteur.terminer();
  if (!enveloppe) throw new ErreurSauvegardeIllisible("enveloppe invalide");
  return dechiffrerSauvegarde(enveloppe, phrase, moteur, surEtape, cle);
}
