import { describe, expect, it } from "vitest";
import { encoderUtf8Dans, TamponUtf8 } from "./utf8";

const reference = (texte: string) => [...new TextEncoder().encode(texte)];

// One of each width, a pair, lone surrogates of both halves, and the limits of each width.
const TEXTES = [
  "",
  "Façade « Villa 12 » : 1 250 000 FCFA",
  "œuvre — 5 € ✓ 🎨 fin",
  `a${"\ud83c"}b`,
  `${"\udfa8"}x${"\ud83c"}`,
  "\u007f\u0080\u07ff\u0800\uffff",
];

describe("UTF-8 encoding", () => {
  it.each(TEXTES)("gives TextEncoder's bytes for %j", (texte) => {
    const tampon = new TamponUtf8(1); // grows from one byte
    tampon.ecrire(texte);
    tampon.ecrire(`[${texte}]`, 1, texte.length + 1); // a range of a text
    expect([...tampon.contenu()]).toEqual([...reference(texte), ...reference(texte)]);
  });

  it("stops before a character that does not fit whole, as encodeInto", () => {
    const texte = "aé🎨";
    for (let place = 0; place <= 7; place += 1) {
      const cible = new Uint8Array(place);
      const attendu = new TextEncoder().encodeInto(texte, new Uint8Array(place));
      const { lu, position } = encoderUtf8Dans(texte, cible);
      expect([lu, position]).toEqual([attendu.read, attendu.written]);
      expect([...cible.subarray(0, position)]).toEqual(reference(texte.slice(0, lu)));
    }
  });
});
