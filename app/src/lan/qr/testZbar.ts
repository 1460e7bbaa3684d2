// Test helper (Node only): decodes a symbol with Debian's zbarimg, as a phone's
// reader would, by drawing it as a grey-level image with a quiet zone.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { SymboleQr } from "./encodeurQr";

/** The raw bytes zbarimg reads from an image file (throws when it finds no symbol). */
export function decoderFichierAvecZbar(chemin: string): Buffer {
  return execFileSync("zbarimg", ["--quiet", "--raw", "-Sbinary", chemin], {
    stdio: ["ignore", "pipe", "ignore"],
  });
}

export function decoderAvecZbar(symbole: SymboleQr, echelle = 4): string {
  const marge = 4;
  const cote = (symbole.cote + 2 * marge) * echelle;
  const pixels = Buffer.alloc(cote * cote, 255);
  for (let l = 0; l < symbole.cote; l++) {
    for (let c = 0; c < symbole.cote; c++) {
      if (symbole.modules[l * symbole.cote + c] !== 1) continue;
      for (let y = 0; y < echelle; y++) {
        const debut = ((l + marge) * echelle + y) * cote + (c + marge) * echelle;
        pixels.fill(0, debut, debut + echelle);
      }
    }
  }
  const dossier = mkdtempSync(join(tmpdir(), "zobrix-qr-"));
  try {
    const chemin = join(dossier, "symbole.pgm");
    writeFileSync(chemin, Buffer.concat([Buffer.from(`P5 ${cote} ${cote} 255\n`), pixels]));
    // zbarimg ends its raw output with a line feed of its own.
    return decoderFichierAvecZbar(chemin).toString("utf8").replace(/\n$/, "");
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
}
