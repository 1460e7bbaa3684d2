// Saving a large file without ever holding it in one message or one string: the
// content arrives as a sequence of pieces (texts or bytes), regrouped here into
// messages of a few megabytes. The desktop host appends them to a temporary file
// and publishes it whole on the last one; a plain browser gets one download built
// from the pieces. Small files keep using `enregistrerFichier`.

import { octetsAleatoires } from "../../commun/aleatoire";
import { encoderUtf8Dans } from "../../commun/utf8";
import type { ResultatOperationFichier } from "../types";
import {
  appelerCommandeBureau,
  appelerCommandeBureauOctets,
  detecterHote,
  type InvoquerHote,
} from "./detectionHote";
import { nomDossierApplication, octetsVersBase64 } from "./encodage";
import {
  enregistrerParBureau,
  enregistrerParMobile,
  enregistrerParTelechargement,
} from "./pontHote";

/** A piece of file content: text (written as UTF-8) or raw bytes. */
export type MorceauFichier = string | Uint8Array;
export type SourceMorceaux = Iterable<MorceauFichier> | AsyncIterable<MorceauFichier>;

/** Bytes per host message: far below browser mode's body cap once in base64 and JSON. */
export const OCTETS_PAR_MESSAGE = 2 * 1024 * 1024;
/**
 * Bytes per message sent as a raw body (browser mode): nothing to encode, so fewer,
 * larger requests; still far below the body cap, and at most two held at once.
 */
export const OCTETS_PAR_MESSAGE_BRUT = 8 * 1024 * 1024;

const estDemiSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;

/**
 * Regroups the pieces into blocks of `taille` bytes (the last one shorter). Texts
 * are encoded straight into the block; a UTF-16 pair split between two text pieces
 * is joined again before encoding. A byte piece of half a block to a block is
 * handed on as it is, without a copy, after what was pending: a source must not
 * change a piece once handed over.
 */
export async function* regrouperEnBlocs(
  source: SourceMorceaux,
  taille = OCTETS_PAR_MESSAGE,
): AsyncGenerator<Uint8Array> {
  let bloc = new Uint8Array(taille);
  let rempli = 0;
  let demiPaire = "";
  const ecrireOctets = function* (octets: Uint8Array): Generator<Uint8Array> {
    let lu = 0;
    while (lu < octets.length) {
      const n = Math.min(taille - rempli, octets.length - lu);
      bloc.set(octets.subarray(lu, lu + n), rempli);
      rempli += n;
      lu += n;
      if (rempli === taille) {
        yield bloc;
        bloc = new Uint8Array(taille);
        rempli = 0;
      }
    }
  };
  const ecrireTexte = function* (texte: string): Generator<Uint8Array> {
    let lu = 0;
    while (lu < texte.length) {
      ({ lu, position: rempli } = encoderUtf8Dans(texte, bloc, rempli, lu));
      // A character that does not fit in what is left of the block waits for the next one.
      if (lu < texte.length || rempli === taille) {
        yield bloc.subarray(0, rempli);
        bloc = new Uint8Array(taille);
        rempli = 0;
      }
    }
  };
  for await (const morceau of source) {
    if (typeof morceau === "string") {
      let texte = demiPaire + morceau;
      demiPaire = "";
      if (texte.length > 0 && estDemiSurrogate(texte.charCodeAt(texte.length - 1))) {
        demiPaire = texte.slice(-1);
        texte = texte.slice(0, -1);
      }
      yield* ecrireTexte(texte);
    } else {
      if (demiPaire) yield* ecrireTexte(demiPaire);
      demiPaire = "";
      if (morceau.length >= taille / 2 && morceau.length <= taille) {
        if (rempli > 0) {
          yield bloc.subarray(0, rempli);
          bloc = new Uint8Array(taille);
          rempli = 0;
        }
        yield morceau;
      } else {
        yield* ecrireOctets(morceau);
      }
    }
  }
  if (demiPaire) yield* ecrireTexte(demiPaire);
  if (rempli > 0) yield bloc.subarray(0, rempli);
}

function identifiantTransfert(): string {
  return Array.from(octetsAleatoires(16), (o) => o.toString(16).padStart(2, "0")).join("");
}

/** Thrown by the caller's own source: handed back to the caller as it is. */
class ErreurSource {
  constructor(readonly erreur: unknown) {}
}

async function* suivreSource(
  source: SourceMorceaux,
  taille: number,
  surProgression?: (octets: number) => void,
): AsyncGenerator<Uint8Array> {
  const blocs = regrouperEnBlocs(source, taille);
  let total = 0;
  for (;;) {
    let suivant: IteratorResult<Uint8Array>;
    try {
      suivant = await blocs.next();
    } catch (erreur) {
      throw new ErreurSource(erreur);
    }
    if (suivant.done) return;
    total += suivant.value.length;
    yield suivant.value;
    surProgression?.(total);
  }
}

async function enregistrerSurBureau(
  invoquer: InvoquerHote,
  nomFichier: string,
  blocs: AsyncIterable<Uint8Array>,
  ouvrirApres: boolean,
): Promise<string> {
  const transfert = identifiantTransfert();
  const commun = { dossierApp: nomDossierApplication(), nomFichier, transfert, ouvrirApres };
  const commande = "enregistrer_morceau_fichier_local";
  let index = 0;
  const envoyer = (bloc: Uint8Array, dernier: boolean) => {
    const args = { ...commun, index: index++, dernier };
    return invoquer.octets
      ? appelerCommandeBureauOctets(invoquer.octets, commande, args, bloc)
      : appelerCommandeBureau(invoquer, commande, {
          ...args,
          contenuBase64: octetsVersBase64(bloc),
        });
  };
  // One message in flight while the next block is made; the host takes them in order.
  let enVol: Promise<string> | null = null;
  const expedier = async (bloc: Uint8Array, dernier: boolean) => {
    if (enVol) await enVol;
    enVol = envoyer(bloc, dernier);
    enVol.catch(() => undefined); // awaited later; not an unhandled rejection meanwhile
  };
  try {
    // One block of look-ahead: the last message must say that it is the last.
    let enAttente: Uint8Array | null = null;
    for await (const bloc of blocs) {
      if (enAttente) await expedier(enAttente, false);
      enAttente = bloc;
    }
    await expedier(enAttente ?? new Uint8Array(0), true);
    return await enVol!;
  } catch (erreur) {
    // The host drops the temporary file itself on its own failures; this covers ours,
    // once the message in flight has landed (it would otherwise follow the abandon).
    await (enVol as Promise<string> | null)?.catch(() => undefined);
    await appelerCommandeBureau(invoquer, "abandonner_fichier_local", { transfert }).catch(
      () => undefined,
    );
    throw erreur;
  }
}

async function rassembler(blocs: AsyncIterable<Uint8Array>): Promise<Uint8Array[]> {
  const liste: Uint8Array[] = [];
  for await (const bloc of blocs) liste.push(bloc);
  return liste;
}

function concatener(blocs: Uint8Array[]): Uint8Array {
  const tout = new Uint8Array(blocs.reduce((n, b) => n + b.length, 0));
  let position = 0;
  for (const bloc of blocs) {
    tout.set(bloc, position);
    position += bloc.length;
  }
  return tout;
}

/**
 * Saves a file given in pieces, with the same hosts, messages and result as
 * `enregistrerFichier`: the desktop host receives it message by message and writes
 * the target whole or not at all; the mobile plug-in, which takes one base64 text,
 * receives it whole; a plain browser downloads it. Host failures come back as the
 * result record; an error thrown by `morceaux` itself is rethrown once the host has
 * dropped the partial file. `surProgression` receives the bytes handed over so far.
 */
export async function enregistrerFichierParMorceaux(
  nomFichier: string,
  typeMime: string,
  morceaux: SourceMorceaux,
  ouvrirApres = false,
  surProgression?: (octets: number) => void,
): Promise<ResultatOperationFichier> {
  const hote = detecterHote();
  const brut = hote.type === "bureau" && hote.invoquer.octets !== undefined;
  const blocs = suivreSource(
    morceaux,
    brut ? OCTETS_PAR_MESSAGE_BRUT : OCTETS_PAR_MESSAGE,
    surProgression,
  );
  try {
    if (hote.type === "bureau") {
      let echecSource: ErreurSource | undefined;
      const resultat = await enregistrerParBureau(() =>
        enregistrerSurBureau(hote.invoquer, nomFichier, blocs, ouvrirApres).catch((erreur) => {
          if (erreur instanceof ErreurSource) echecSource = erreur;
          throw erreur;
        }),
      );
      if (echecSource) throw echecSource;
      return resultat;
    }
    const contenu = await rassembler(blocs);
    if (hote.type === "mobile") {
      const base64 = octetsVersBase64(concatener(contenu));
      return await enregistrerParMobile(hote.plugin, nomFichier, typeMime, base64, ouvrirApres);
    }
    return enregistrerParTelechargement(
      nomFichier,
      () => new Blob(contenu as BlobPart[], { type: typeMime }),
    );
  } catch (erreur) {
    // Only the caller's own source gets here: every host failure is a result record.
    throw erreur instanceof ErreurSource ? erreur.erreur : erreur;
  }
}
