// The symbol as an SVG image address, to be shown only through an <img> element.
import { encoderQr, type SymboleQr } from "./encodeurQr";

export const MESSAGE_QR_TROP_LONG = "QR Code indisponible : lien trop long.";

const ZONE_CALME = 4;

/** The SVG document: white background, one path of unit squares, a 4-module quiet zone. */
export function documentSvg(symbole: SymboleQr, taillePixels: number): string {
  const vue = symbole.cote + 2 * ZONE_CALME;
  const morceaux: string[] = [];
  for (let l = 0; l < symbole.cote; l++) {
    for (let c = 0; c < symbole.cote; c++) {
      if (symbole.modules[l * symbole.cote + c] === 1) {
        morceaux.push(`M${c + ZONE_CALME},${l + ZONE_CALME}h1v1h-1z`);
      }
    }
  }
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${taillePixels}" height="${taillePixels}" viewBox="0 0 ${vue} ${vue}">` +
    `<rect width="100%" height="100%" fill="#FFFFFF"/>` +
    `<path d="${morceaux.join("")}" fill="#111318"/></svg>`
  );
}

/**
 * "data:image/svg+xml;charset=utf-8," and the percent-encoded SVG of `texte`, or
 * undefined when the text is longer than the largest symbol holds (192 bytes).
 */
export function qrCodeSvg(texte: string, taillePixels = 220): string | undefined {
  const symbole = encoderQr(texte);
  if (!symbole) return undefined;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(documentSvg(symbole, taillePixels))}`;
}
