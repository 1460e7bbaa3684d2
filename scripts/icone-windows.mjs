/* global process */
// Builds the Windows icon (.ico) of zobrix.exe from the PNG icons: one entry per PNG, stored as
// PNG, which Windows reads since Vista.   node scripts/icone-windows.mjs sortie.ico a.png b.png …
import { readFileSync, writeFileSync } from "node:fs";

const [sortie, ...images] = process.argv.slice(2);
const pngs = images.map((fichier) => readFileSync(fichier));
const entete = Buffer.alloc(6 + 16 * pngs.length);
entete.writeUInt16LE(0, 0);
entete.writeUInt16LE(1, 2); // icon
entete.writeUInt16LE(pngs.length, 4);
let position = entete.length;
pngs.forEach((png, i) => {
  const largeur = png.readUInt32BE(16);
  const hauteur = png.readUInt32BE(20);
  const e = 6 + 16 * i;
  entete.writeUInt8(largeur >= 256 ? 0 : largeur, e); // 0 stands for 256
  entete.writeUInt8(hauteur >= 256 ? 0 : hauteur, e + 1);
  entete.writeUInt16LE(1, e + 4); // planes
  entete.writeUInt16LE(32, e + 6); // bits per pixel
  entete.writeUInt32LE(png.length, e + 8);
  entete.writeUInt32LE(position, e + 12);
  position += png.length;
});
writeFileSync(sortie, Buffer.concat([entete, ...pngs]));
