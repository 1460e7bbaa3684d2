// Glyph table look-ups of the PDF generator's text shaping, remembered. Every word
// not seen before in a document (each record's reference, each amount) is shaped
// again, and shaping asks, for each glyph and each substitution or kerning rule,
// whether the glyph is in the rule's glyph list or which class it belongs to: a
// linear search through font tables. A table never changes once read, so each
// answer is kept per (table, glyph): the shapes, hence the file, are the same.

import {
  documentVierge,
  noterAcceleration,
  SANS_ACCELERATION,
  type Acceleration,
} from "./ecritureContenuPdf";
import type { GenerateurPdf } from "./generateur";

type Recherche = (this: Processeur, a: unknown, b: unknown) => unknown;

/** The part of the shaping processor that is replaced. */
interface Processeur {
  coverageIndex: Recherche;
  getClassID: Recherche;
  glyphIterator?: { cur?: { id?: unknown } };
}

/** Kept on the processor's prototype: later calls give the same handle. */
const MEMOIRE = Symbol("memoireGlyphesPdf");

type Prototype = Processeur & { [MEMOIRE]?: Acceleration };

/** The prototype that defines both look-ups, reached from a document that shaped a text. */
function prototypeProcesseur(document: unknown): Prototype | undefined {
  const police = (document as { _font?: { font?: { _layoutEngine?: { engine?: unknown } } } })._font
    ?.font;
  const moteur = police?._layoutEngine?.engine as { GSUBProcessor?: object } | undefined;
  for (
    let p = moteur?.GSUBProcessor ? Object.getPrototypeOf(moteur.GSUBProcessor) : null;
    p;
    p = Object.getPrototypeOf(p) as object | null
  )
    if (Object.prototype.hasOwnProperty.call(p, "coverageIndex")) {
      const proto = p as Prototype;
      return typeof proto.getClassID === "function" ? proto : undefined;
    }
  return undefined;
}

/** Answers kept per (table, glyph); a table that is not an object is not kept. */
function memoire() {
  const tables = new WeakMap<object, Map<unknown, unknown>>();
  return (table: unknown, glyphe: unknown, calculer: () => unknown): unknown => {
    if (typeof table !== "object" || table === null) return calculer();
    let reponses = tables.get(table);
    if (!reponses) tables.set(table, (reponses = new Map()));
    if (reponses.has(glyphe)) return reponses.get(glyphe);
    const reponse = calculer();
    reponses.set(glyphe, reponse);
    return reponse;
  };
}

/** Remembers the glyph look-ups of the generator's text shaping (once per shaping library). */
export function memoriserGlyphes(generateur: GenerateurPdf): Acceleration {
  let prototype: Prototype | undefined;
  try {
    prototype = prototypeProcesseur(documentVierge(generateur, ["A"]));
  } catch {
    return SANS_ACCELERATION;
  }
  if (!prototype) return SANS_ACCELERATION;
  if (prototype[MEMOIRE]) return prototype[MEMOIRE];
  const proto = prototype;
  const couverture = proto.coverageIndex;
  const classe = proto.getClassID;
  const couvertures = memoire();
  const classes = memoire();
  proto.coverageIndex = function (this: Processeur, table: unknown, glyphe: unknown) {
    // Without a glyph, the look-up is about the current one (as the library does it).
    const id = glyphe == null ? this.glyphIterator?.cur?.id : glyphe;
    return couvertures(table, id, () => couverture.call(this, table, id));
  };
  proto.getClassID = function (this: Processeur, glyphe: unknown, table: unknown) {
    return classes(table, glyphe, () => classe.call(this, glyphe, table));
  };
  return noterAcceleration(proto, MEMOIRE, () => {
    proto.coverageIndex = couverture;
    proto.getClassID = classe;
  });
}
