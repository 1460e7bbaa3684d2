// Faster page content for the PDF generator. Its PDF writer turns every drawing
// operator of a page (a move, a colour, a piece of text: about fifty per table cell)
// into its own small byte buffer through a slow emulation of Node's Buffer, then
// joins them when the page is finished; a list of 5 000 rows makes more than a
// million of them. Here the operators of a stream are kept as text and turned into
// bytes once, when the stream is finished or before binary data is appended: the
// file is byte for byte the same.

import type { Content } from "pdfmake/interfaces";
import type { GenerateurPdf } from "./generateur";

/** The parts of the writer's stream object that are replaced or read. */
interface FluxObjet {
  write(morceau: unknown): unknown;
  finalize(): unknown;
}
interface EtatFlux {
  buffer: unknown[];
  data: { Length?: number; Filter?: string };
  compress: boolean;
  uncompressedLength: number;
  textesEnAttente?: string[];
  longueurEnAttente?: number;
}

/** Kept on the writer's prototype: later calls give the same handle. */
const ACCELERATION = Symbol("accelerationEcritureContenu");

/** Bytes of text pieces as the writer writes them: one byte per character, a line feed after each. */
function octetsBinaires(textes: string[], longueur: number, prototypeTampon: object): Uint8Array {
  const octets = new Uint8Array(longueur);
  let position = 0;
  for (const texte of textes) {
    for (let i = 0; i < texte.length; i += 1) octets[position++] = texte.charCodeAt(i) & 0xff;
    octets[position++] = 0x0a;
  }
  // The writer joins its pieces with its own Buffer type: the bytes must be one.
  Object.setPrototypeOf(octets, prototypeTampon);
  return octets;
}

/** A blank document (never finished): it gives the writer's classes; a text gives its font's too. */
export function documentVierge(generateur: GenerateurPdf, contenu: Content[] = []): unknown {
  return generateur.pdfMake
    .createPdf(
      { content: contenu, defaultStyle: { font: generateur.famille } },
      undefined,
      generateur.polices,
      generateur.vfs,
    )
    .getStream();
}

export interface Acceleration {
  /** False when the writer does not have the expected shape: nothing changed. */
  accelere: boolean;
  /** Puts the writer back as it was. */
  retablir(): void;
}

/** What a speed-up answers when the library does not have the expected shape. */
export const SANS_ACCELERATION: Acceleration = { accelere: false, retablir: () => {} };

/**
 * Records on `cible` (a prototype of the library) the handle of the speed-up just put
 * in place, so that a second call gives the same one; `retablir` puts the library back.
 */
export function noterAcceleration<C extends object>(
  cible: C,
  cle: symbol,
  retablir: () => void,
): Acceleration {
  const acceleration: Acceleration = {
    accelere: true,
    retablir: () => {
      retablir();
      delete (cible as Record<symbol, unknown>)[cle];
    },
  };
  (cible as Record<symbol, unknown>)[cle] = acceleration;
  return acceleration;
}

/** Speeds up the content streams of every document the generator's writer makes (once per writer). */
export function accelererEcritureContenu(generateur: GenerateurPdf): Acceleration {
  let prototypeFlux: (FluxObjet & { [ACCELERATION]?: Acceleration }) | undefined;
  let prototypeTampon: object | undefined;
  try {
    const document = documentVierge(generateur) as { ref?: () => FluxObjet & EtatFlux };
    const essai = document.ref?.();
    if (!essai || !Array.isArray(essai.buffer)) return SANS_ACCELERATION;
    const deja = (Object.getPrototypeOf(essai) as { [ACCELERATION]?: Acceleration })[ACCELERATION];
    if (deja) return deja;
    essai.write("0");
    if (!(essai.buffer[0] instanceof Uint8Array)) return SANS_ACCELERATION;
    prototypeTampon = Object.getPrototypeOf(essai.buffer[0]) as object;
    prototypeFlux = Object.getPrototypeOf(essai) as FluxObjet;
  } catch {
    return SANS_ACCELERATION;
  }
  const flux = prototypeFlux;
  const tampon = prototypeTampon;
  if (typeof flux.write !== "function" || typeof flux.finalize !== "function")
    return SANS_ACCELERATION;
  const ecrireOrigine = flux.write;
  const finaliserOrigine = flux.finalize;

  function viderTextes(etat: EtatFlux): void {
    const textes = etat.textesEnAttente;
    if (!textes) return;
    const octets = octetsBinaires(textes, etat.longueurEnAttente ?? 0, tampon);
    etat.textesEnAttente = undefined;
    etat.longueurEnAttente = 0;
    etat.buffer.push(octets);
    etat.uncompressedLength += octets.length;
  }

  flux.write = function (this: EtatFlux, morceau: unknown) {
    if (typeof morceau !== "string") {
      viderTextes(this);
      return ecrireOrigine.call(this, morceau);
    }
    // What the writer does for a text piece, except the conversion to bytes.
    (this.textesEnAttente ??= []).push(morceau);
    this.longueurEnAttente = (this.longueurEnAttente ?? 0) + morceau.length + 1;
    this.data.Length = (this.data.Length ?? 0) + morceau.length + 1;
    if (this.compress) this.data.Filter = "FlateDecode";
    return this.compress ? this.data.Filter : undefined;
  };
  flux.finalize = function (this: EtatFlux) {
    viderTextes(this);
    return finaliserOrigine.call(this);
  };
  return noterAcceleration(flux, ACCELERATION, () => {
    flux.write = ecrireOrigine;
    flux.finalize = finaliserOrigine;
  });
}
