/* global window, console, performance, process, requestAnimationFrame, cancelAnimationFrame */
// Documents benchmark in Debian's Chromium: first-document delay (lazy load of
// the generator included), then PDFs of 1 000 and 5 000 list rows in portrait
// and landscape (time, size, JS heap after the run, longest blocked interval of
// the page), and screenshots of the A4 viewer into /tmp/zobrix-captures-documents.
// The time of a list PDF counts the list request too (built on the page from the records).
// Usage: node bench/documents/banc.mjs
//   REFERENCE=<commit>  also builds that commit's page and measures both, one after the
//                       other for each size, so that a change is judged in one run (ratios)
//   LIGNES=5000         only these row counts (comma separated); CAPTURES=0 no screenshots
import { build, preview } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";
import { execSync } from "node:child_process";
import { copyFileSync, mkdirSync, rmSync, symlinkSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const ici = path.dirname(fileURLToPath(import.meta.url));
const captures = "/tmp/zobrix-captures-documents";
mkdirSync(captures, { recursive: true });
const serveurs = [];

/** Builds and serves the bench page of a checkout folder; gives its address. */
async function servir(racine, sortie) {
  const configFile = path.join(racine, "bench/documents/vite.config.ts");
  await build({ configFile, build: { outDir: sortie, emptyOutDir: true } });
  const s = await preview({
    configFile,
    build: { outDir: sortie },
    preview: { host: "127.0.0.1", port: 0, strictPort: false },
  });
  serveurs.push(s);
  return s.resolvedUrls.local[0];
}

const versions = [["", await servir(path.join(ici, "../.."), "/tmp/zobrix-bench-documents")]];
if (process.env.REFERENCE) {
  const dossier = `/tmp/zobrix-bench-documents-reference-${process.pid}`;
  rmSync(dossier, { recursive: true, force: true });
  mkdirSync(dossier, { recursive: true });
  execSync(`git archive ${process.env.REFERENCE} app bench | tar -x -C ${dossier}`, {
    cwd: path.join(ici, "../.."),
  });
  symlinkSync(path.join(ici, "../../node_modules"), path.join(dossier, "node_modules"));
  // The same page on both sides: only the application code differs.
  copyFileSync(path.join(ici, "banc.tsx"), path.join(dossier, "bench/documents/banc.tsx"));
  versions.unshift([`avant (${process.env.REFERENCE}) `, await servir(dossier, `${dossier}/dist`)]);
  versions[1][0] = "après ";
}
const lignes = (process.env.LIGNES ?? "1000,5000").split(",").map(Number).filter(Boolean);
const navigateur = await lancerChromium(["--enable-precise-memory-info"]);
const adresse = versions[versions.length - 1][1];
const mo = (octets) => `${(octets / 1048576).toFixed(1)} Mo`;

try {
  const page = await navigateur.newPage();
  await page.goto(adresse);
  await page.waitForFunction(() => Boolean(window.banc));
  const premier = await page.evaluate(() => window.banc.generer(1, "portrait"));
  console.log(`premier document (chargement du générateur compris) : ${premier.ms.toFixed(0)} ms`);
  const second = await page.evaluate(() => window.banc.generer(1, "portrait"));
  console.log(`document suivant (1 ligne) : ${second.ms.toFixed(0)} ms`);

  for (const nombre of lignes) {
    for (const orientation of ["portrait", "landscape"])
      for (const [version, adresseVersion] of versions) {
        // A fresh page per run so heap figures do not carry over.
        const p = await navigateur.newPage();
        await p.goto(adresseVersion);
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
          `${version}${nombre} lignes ${orientation.padEnd(9)} : ${(r.ms / 1000).toFixed(2)} s (demande ${r.msDemande.toFixed(0)} ms comprise), PDF ${mo(r.octets)}, tas JS ${mo(r.tasPic)}, plus long blocage ${blocage.toFixed(0)} ms`,
        );
        await p.close();
      }
  }
  if (process.env.CAPTURES === "0") process.exit(0);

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
  for (const s of serveurs) await s.close();
}
