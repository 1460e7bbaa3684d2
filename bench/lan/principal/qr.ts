// Encode time of a version-4 symbol (an invitation link), run with vite-node.
import { encoderQr } from "../../../app/src/lan/qr/encodeurQr";
import { qrCodeSvg } from "../../../app/src/lan/qr/svgQr";

const lien = "http://192.168.100.200:47820/rejoindre-equipe?invite=004217";
const symbole = encoderQr(lien);
if (symbole?.version !== 4) throw new Error(`version ${symbole?.version} au lieu de 4`);
for (let i = 0; i < 200; i++) qrCodeSvg(lien, 200); // warm-up
const tours = 2000;
const mesures: number[] = [];
for (let serie = 0; serie < 5; serie++) {
  const debut = performance.now();
  for (let i = 0; i < tours; i++) qrCodeSvg(lien, 200);
  mesures.push(((performance.now() - debut) * 1000) / tours);
}
mesures.sort((a, b) => a - b);
console.log(
  `QR version 4 (${new TextEncoder().encode(lien).length} octets) : qrCodeSvg ${mesures[2].toFixed(1)} µs par symbole (médiane de 5 séries de ${tours}, min ${mesures[0].toFixed(1)} µs)`,
);
