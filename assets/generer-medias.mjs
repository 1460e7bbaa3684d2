// Regenerates the PNG renderings of the trade logo into app/public/. Run by hand after
// changing the drawing: node assets/generer-medias.mjs. (The interface's small icons are
// drawn inline by app/src/ui/Icone.tsx, the only copy of their traces.)
// The outputs are committed, so building needs neither this script nor a browser.
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const racine = join(dirname(fileURLToPath(import.meta.url)), "..");
const publics = join(racine, "app", "public");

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
