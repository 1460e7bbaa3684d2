// The text of an imported file: UTF-8 (with or without its byte-order mark) when
// the bytes are valid UTF-8, otherwise Windows-1252, the encoding a French
// spreadsheet uses for "CSV (séparateur : point-virgule)". Large files are decoded
// a slice at a time, the page getting the hand back between slices.
import { cederLaMain } from "../../commun/tranches";

// Bytes 0x80–0x9F of Windows-1252 (the five unassigned ones keep their code, as
// browsers do); every other byte is its own code point.
const WINDOWS_1252_80_9F =
  "\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f" +
  "\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178";

/** Bytes decoded per slice. */
const TRANCHE_DECODAGE = 1024 * 1024;
const TRANCHE_CODES = 0x8000;

/** Decoded here rather than by TextDecoder: some runtimes read the label as Latin-1. */
function decoderWindows1252(octets: Uint8Array): string {
  const morceaux: string[] = [];
  const codes = new Uint16Array(Math.min(TRANCHE_CODES, octets.length));
  for (let debut = 0; debut < octets.length; debut += TRANCHE_CODES) {
    const fin = Math.min(octets.length, debut + TRANCHE_CODES);
    for (let i = debut; i < fin; i += 1) {
      const o = octets[i];
      codes[i - debut] = o >= 0x80 && o <= 0x9f ? WINDOWS_1252_80_9F.charCodeAt(o - 0x80) : o;
    }
    morceaux.push(String.fromCharCode(...codes.subarray(0, fin - debut)));
  }
  return morceaux.join("");
}

async function decoderParTranches(
  octets: Uint8Array,
  decoder: (tranche: Uint8Array, derniere: boolean) => string,
): Promise<string> {
  const morceaux: string[] = [];
  for (let debut = 0; debut < octets.length || debut === 0; debut += TRANCHE_DECODAGE) {
    if (debut > 0) await cederLaMain();
    const fin = Math.min(octets.length, debut + TRANCHE_DECODAGE);
    morceaux.push(decoder(octets.subarray(debut, fin), fin === octets.length));
  }
  return morceaux.join("");
}

export async function decoderTexteCsv(octets: Uint8Array): Promise<string> {
  let texte: string;
  try {
    const utf8 = new TextDecoder("utf-8", { fatal: true });
    texte = await decoderParTranches(octets, (tranche, derniere) =>
      utf8.decode(tranche, { stream: !derniere }),
    );
  } catch {
    texte = await decoderParTranches(octets, (tranche) => decoderWindows1252(tranche));
  }
  return texte.charCodeAt(0) === 0xfeff ? texte.slice(1) : texte;
}
