// Colour operators of the PDF generator, worked out once per colour. Its writer
// converts a colour such as "#94A3B8" again for every rule and fill it draws (parse,
// divide by 255, number text: thousands of times in a long table). A "#…" colour
// always gives the same operators, so they are recorded the first time and written
// again as text afterwards: the file is byte for byte the same.

import {
  documentVierge,
  noterAcceleration,
  SANS_ACCELERATION,
  type Acceleration,
} from "./ecritureContenuPdf";
import type { GenerateurPdf } from "./generateur";

/** The part of the writer's document that is replaced or used. */
interface DocumentCouleurs {
  _setColorCore(couleur: unknown, trait: boolean): boolean;
  addContent(texte: unknown): unknown;
}

/** Kept on the writer's prototype: later calls give the same handle. */
const MEMOIRE = Symbol("memoireCouleursPdf");

type Prototype = DocumentCouleurs & { [MEMOIRE]?: Acceleration };

/** The object of the document's prototype chain that defines the colour operators. */
function prototypeCouleurs(document: object): Prototype | undefined {
  for (let p = Object.getPrototypeOf(document) as object | null; p; p = Object.getPrototypeOf(p))
    if (Object.prototype.hasOwnProperty.call(p, "_setColorCore")) return p as Prototype;
  return undefined;
}

/** Remembers the colour operators of every document the generator's writer makes (once per writer). */
export function memoriserCouleurs(generateur: GenerateurPdf): Acceleration {
  let prototype: Prototype | undefined;
  try {
    const document = documentVierge(generateur);
    if (typeof document === "object" && document) prototype = prototypeCouleurs(document);
  } catch {
    return SANS_ACCELERATION;
  }
  if (!prototype || typeof prototype.addContent !== "function") return SANS_ACCELERATION;
  if (prototype[MEMOIRE]) return prototype[MEMOIRE];
  const origine = prototype._setColorCore;
  if (typeof origine !== "function") return SANS_ACCELERATION;
  const proto = prototype;
  // Fill and stroke give different operators: "F#abc" / "S#abc".
  const memoire = new Map<string, string[]>();

  proto._setColorCore = function (this: DocumentCouleurs, couleur: unknown, trait: boolean) {
    if (typeof couleur !== "string" || couleur.charAt(0) !== "#")
      return origine.call(this, couleur, trait);
    const cle = (trait ? "S" : "F") + couleur;
    let textes = memoire.get(cle);
    if (!textes) {
      // The writer's own conversion, its output noted instead of written.
      const notes: unknown[] = [];
      const propre = Object.prototype.hasOwnProperty.call(this, "addContent");
      const ecrire = this.addContent;
      this.addContent = (texte: unknown) => {
        notes.push(texte);
        return this;
      };
      let pose: boolean;
      try {
        pose = origine.call(this, couleur, trait);
      } finally {
        if (propre) this.addContent = ecrire;
        else delete (this as Partial<DocumentCouleurs>).addContent;
      }
      // Anything unexpected (no colour, a non-text piece) is written as it came, not kept.
      if (!pose || !notes.every((n) => typeof n === "string")) {
        for (const note of notes) this.addContent(note);
        return pose;
      }
      textes = notes as string[];
      memoire.set(cle, textes);
    }
    for (const texte of textes) this.addContent(texte);
    return true;
  };
  return noterAcceleration(proto, MEMOIRE, () => {
    proto._setColorCore = origine;
  });
}
