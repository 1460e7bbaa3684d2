// Regenerates the interface's small icons and the PNG renderings of the trade logo into
// app/public/. Run by hand after changing a drawing: node assets/generer-medias.mjs
// The outputs are committed, so building needs neither this script nor a browser.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const racine = join(dirname(fileURLToPath(import.meta.url)), "..");
const publics = join(racine, "app", "public");

// 24 × 24 line drawings, stroked in the current colour.
const TRACES = {
  accueil: "M3 11l9-7 9 7 M6 9v11h12V9 M10 20v-6h4v6",
  aide: "M12 21a9 9 0 100-18 9 9 0 000 18z M9.5 9a2.5 2.5 0 114 2c-1 .7-1.5 1.2-1.5 2.5 M12 17h.01",
  ajouter: "M12 5v14 M5 12h14",
  apropos: "M12 21a9 9 0 100-18 9 9 0 000 18z M12 11v6 M12 7h.01",
  avertissement: "M12 3l10 18H2z M12 10v5 M12 18h.01",
  banque: "M3 9l9-5 9 5 M5 10v7 M10 10v7 M14 10v7 M19 10v7 M3 20h18",
  bidon: "M6 6h12v15H6z M9 6V3h6v3 M9 12h6",
  calendrier: "M4 6h16v15H4z M4 10h16 M8 3v5 M16 3v5",
  camion:
    "M2 6h12v10H2z M14 10h4l3 3v3h-7 M6 19a2 2 0 100-4 2 2 0 000 4z M17 19a2 2 0 100-4 2 2 0 000 4z",
  certificat: "M4 4h16v12H4z M8 8h8 M8 11h5 M15 16l-1 5 2-1 2 1-1-5",
  chantier: "M3 21h18 M5 21V9l7-5 7 5v12 M9 21v-6h6v6",
  cle: "M8 15a4 4 0 100-8 4 4 0 000 8z M11 11h10 M18 11v3 M15 11v2",
  client: "M12 11a4 4 0 100-8 4 4 0 000 8z M4 21c0-4 4-7 8-7s8 3 8 7",
  copier: "M8 8h12v12H8z M4 16V4h12",
  corbeille: "M4 7h16 M9 7V4h6v3 M6 7l1 13h10l1-13 M10 11v6 M14 11v6",
  csv: "M6 2h9l5 5v15H6z M15 2v5h5 M9 12h8 M9 16h8 M13 10v8",
  devis: "M6 2h9l5 5v15H6z M15 2v5h5 M9 13h6 M9 17h4 M16 17h.01",
  document: "M6 2h9l5 5v15H6z M15 2v5h5 M9 12h8 M9 16h8",
  dossier: "M3 6h6l2 2h10v12H3z",
  enregistrer: "M5 3h11l3 3v15H5z M8 3v5h7V3 M8 21v-7h8v7",
  equipe:
    "M9 11a3 3 0 100-6 3 3 0 000 6z M3 20c0-4 3-6 6-6s6 2 6 6 M16 11a3 3 0 100-6 M18 14c2 1 3 3 3 6",
  exporter: "M12 15V3 M7 8l5-5 5 5 M4 14v7h16v-7",
  fermer: "M6 6l12 12 M18 6L6 18",
  filtre: "M3 5h18l-7 8v6l-4 2v-8z",
  formation: "M2 9l10-5 10 5-10 5z M6 11v5c3 2 9 2 12 0v-5",
  fournisseur: "M3 10l2-6h14l2 6 M3 10h18v11H3z M9 21v-6h6v6",
  horloge: "M12 21a9 9 0 100-18 9 9 0 000 18z M12 7v5l3 2",
  importer: "M12 3v12 M7 10l5 5 5-5 M4 14v7h16v-7",
  imprimer: "M6 9V3h12v6 M6 17H3v-8h18v8h-3 M6 14h12v7H6z",
  info: "M12 21a9 9 0 100-18 9 9 0 000 18z M12 11v6 M12 7h.01",
  inventaire: "M3 7l9-4 9 4v10l-9 4-9-4z M3 7l9 4 9-4 M12 11v10",
  journal: "M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z M9 12l2 2 4-4",
  lien: "M10 14a4 4 0 006 0l3-3a4 4 0 00-6-6l-1 1 M14 10a4 4 0 00-6 0l-3 3a4 4 0 006 6l1-1",
  liste: "M9 6h12 M9 12h12 M9 18h12 M4 6h.01 M4 12h.01 M4 18h.01",
  menu: "M4 6h16 M4 12h16 M4 18h16",
  modifier: "M4 20h4L19 9l-4-4L4 16z M13 7l4 4",
  moins: "M5 12h14",
  oeil: "M2 12s4-7 10-7 10 7 10 7-4 7-10 7S2 12 2 12z M12 15a3 3 0 100-6 3 3 0 000 6z",
  paiement: "M2 6h20v12H2z M2 10h20 M6 15h4",
  parametres:
    "M12 15a3 3 0 100-6 3 3 0 000 6z M19 12l2-1-1-3-2 .3-1.3-1.3.3-2-3-1-1 2h-2l-1-2-3 1 .3 2L5 7.3 3 7 2 10l2 1v2l-2 1 1 3 2-.3 1.3 1.3-.3 2 3 1 1-2h2l1 2 3-1-.3-2 1.3-1.3 2 .3 1-3-2-1z",
  partager:
    "M18 8a3 3 0 100-6 3 3 0 000 6z M6 15a3 3 0 100-6 3 3 0 000 6z M18 22a3 3 0 100-6 3 3 0 000 6z M8.6 13.5l6.8 4 M15.4 6.5l-6.8 4",
  pdf: "M6 2h9l5 5v15H6z M15 2v5h5 M8 17v-5h2a1.5 1.5 0 010 3H8 M13 12v5h1.5a2.5 2.5 0 000-5z",
  pinceau: "M14 4l6 6-7 7-6-6z M7 11l-4 4c-1 1 0 5 2 5s3-1 4-2l4-4",
  plus: "M5 12h.01 M12 12h.01 M19 12h.01",
  qrcode: "M3 3h7v7H3z M14 3h7v7h-7z M3 14h7v7H3z M14 14h3v3h-3z M20 14v7 M14 20h3",
  quiz: "M4 4h16v12H8l-4 4z M10 8a2 2 0 113 1.7c-.7.4-1 .8-1 1.3 M12 13h.01",
  recherche: "M11 18a7 7 0 100-14 7 7 0 000 14z M21 21l-5-5",
  retour: "M15 5l-7 7 7 7",
  rouleau: "M3 4h14v5H3z M17 6h3v6h-9v3 M10 15h2v6h-2z",
  sauvegarde:
    "M4 7c0-2 4-4 8-4s8 2 8 4-4 4-8 4-8-2-8-4z M4 7v10c0 2 4 4 8 4s8-2 8-4V7 M4 12c0 2 4 4 8 4s8-2 8-4",
  synchroniser: "M20 11a8 8 0 00-14-5l-2 2 M4 4v4h4 M4 13a8 8 0 0014 5l2-2 M20 20v-4h-4",
  telephone: "M7 2h10v20H7z M11 18h2",
  theme: "M21 13A9 9 0 1111 3a7 7 0 0010 10z",
  valider: "M5 12l5 5 9-10",
  verrou: "M6 11h12v10H6z M8 11V7a4 4 0 018 0v4",
  whatsapp:
    "M4 20l1.5-4.5A8 8 0 1112 20a8 8 0 01-4-1z M9 9c0 3 3 6 6 6l1-1.5-2-1-1 1c-1-.5-2-1.5-2.5-2.5l1-1-1-2z",
  wifi: "M2 9a15 15 0 0120 0 M5 12.5a10 10 0 0114 0 M8.5 16a5 5 0 017 0 M12 19.5h.01",
};

function dessinIcone(trace) {
  return (
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill="none" ' +
    'stroke="currentColor" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">' +
    `<path d="${trace}"/></svg>\n`
  );
}

mkdirSync(join(publics, "icones"), { recursive: true });
for (const [nom, trace] of Object.entries(TRACES)) {
  writeFileSync(join(publics, "icones", `${nom}.svg`), dessinIcone(trace));
}
console.log(`${Object.keys(TRACES).length} icônes`);

// The PNG icons are the trade logo drawn by a real browser at each size.
const logo = readFileSync(
  join(publics, "medias", "logos", "logo-peintre-batiment-hdr.svg"),
  "utf8",
);
const navigateur = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu"],
});
try {
  for (const taille of [256, 512]) {
    const page = await navigateur.newPage({ viewport: { width: taille, height: taille } });
    await page.setContent(
      `<html><body style="margin:0;background:transparent">${logo.replace(
        /width="512" height="512"/,
        `width="${taille}" height="${taille}"`,
      )}</body></html>`,
    );
    const png = await page.locator("svg").screenshot({ omitBackground: true });
    writeFileSync(join(publics, `icon-${taille}.png`), png);
    if (taille === 512)
      writeFileSync(join(publics, "medias", "logos", "logo-peintre-batiment-512.png"), png);
    await page.close();
  }
} finally {
  await navigateur.close();
}
