/* global window, console, performance, requestAnimationFrame, cancelAnimationFrame */
// Documents benchmark in Debian's Chromium: first-document delay (lazy load of
// the generator included), then PDFs of 1 000 and 5 000 list rows in portrait
// and landscape (time, size, JS heap after the run, longest blocked interval of
// the page), and screenshots of the A4 viewer into /tmp/zobrix-captures-documents.
// Usage: node bench/documents/banc.mjs
import { build, preview } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";
import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const ici = path.dirname(fileURLToPath(import.meta.url));
const captures = "/tmp/zobrix-captures-documents";
mkdirSync(captures, { recursive: true });
await build({ configFile: path.join(ici, "vite.config.ts") });
const serveur = await preview({
  configFile: path.join(ici, "vite.config.ts"),
  preview: { host: "127.0.0.1", port: 0, strictPort: false },
});
const navigateur = await lancerChromium(["--enable-precise-memory-info"]);
const adresse = serveur.resolvedUrls.local[0];
const mo = (octets) => `${(octets / 1048576).toFixed(1)} Mo`;

try {
  const page = await navigateur.newPage();
  await page.goto(adresse);
  await page.waitForFunction(() => Boolean(window.banc));
  const premier = await page.evaluate(() => window.banc.generer(1, "portrait"));
  console.log(`premier document (chargement du générateur compris) : ${premier.ms.toFixed(0)} ms`);
  const second = await page.evaluate(() => window.banc.generer(1, "portrait"));
  console.log(`document suivant (1 ligne) : ${second.ms.toFixed(0)} ms`);

  for (const nombre of [1000, 5000]) {
    for (const orientation of ["portrait", "landscape"]) {
      // A fresh page per run so heap figures do not carry over.
      const p = await navigateur.newPage();
      await p.goto(adresse);
      await p.waitForFunction(() => Boolean(window.banc));
      await p.evaluate(() => window.banc.generer(1, "portrait"));
      // Longest gap between animation frames while the PDF is built: how long input would wait.
      await p.evaluate(() => {
        window.plusLongBlocage = 0;
        let precedent = performance.now();
        const boucle = () => {
          const maintenant = performance.now();
          window.plusLongBlocage = Math.max(window.plusLongBlocage, maintenant - precedent);
          precedent = maintenant;
          window.suivi = requestAnimationFrame(boucle);
        };
        window.suivi = requestAnimationFrame(boucle);
      });
      const r = await p.evaluate(([n, o]) => window.banc.generer(n, o), [nombre, orientation]);
      const blocage = await p.evaluate(() => {
        cancelAnimationFrame(window.suivi);
        return window.plusLongBlocage;
      });
      console.log(
        `${nombre} lignes ${orientation.padEnd(9)} : ${(r.ms / 1000).toFixed(2)} s, PDF ${mo(r.octets)}, tas JS ${mo(r.tasPic)}, plus long blocage ${blocage.toFixed(0)} ms`,
      );
      await p.close();
    }
  }

  for (const [largeur, hauteur, nom] of [
    [1280, 860, "large"],
    [360, 760, "tel"],
  ]) {
    for (const orientation of ["portrait", "landscape"]) {
      const p = await navigateur.newPage({ viewport: { width: largeur, height: hauteur } });
      await p.goto(adresse);
      await p.waitForFunction(() => Boolean(window.banc));
      await p.evaluate(([o]) => window.banc.visualiser(20, o), [orientation]);
      await p.getByTestId("apercu-feuille-a4").waitFor();
      await p.screenshot({ path: `${captures}/visualiseur-${nom}-${orientation}.png` });
      await p.getByTestId("doc-page-suiv").click();
      await p.screenshot({ path: `${captures}/visualiseur-${nom}-${orientation}-page2.png` });
      await p.close();
    }
  }
  // The print document as the print dialog lays it out, saved as PDF by Chromium.
  for (const orientation of ["portrait", "landscape"]) {
    const p = await navigateur.newPage();
    await p.goto(adresse);
    await p.waitForFunction(() => Boolean(window.banc));
    const html = await p.evaluate(([o]) => window.banc.htmlImpression(40, o), [orientation]);
    await p.setContent(html);
    await p.pdf({
      path: `${captures}/impression-${orientation}.pdf`,
      preferCSSPageSize: true,
      printBackground: true,
    });
    await p.close();
  }
  console.log(`captures : ${captures}`);
} finally {
  await navigateur.close();
  await serveur.close();
}
