/* global window, console, performance, process, requestAnimationFrame, cancelAnimationFrame, PerformanceObserver */
// Documents benchmark in Debian's Chromium: first-document delay (lazy load of
// the generator included), then PDFs of 1 000 and 5 000 list rows in portrait
// and landscape (time, size, JS heap after the run, longest blocked interval of
// the page), and screenshots of the A4 viewer into /tmp/zobrix-captures-documents.
// The time of a list PDF counts the list request too (built on the page from the records).
// Usage: node bench/documents/banc.mjs
//   REFERENCE=<commit>  also builds that commit's page and measures both, one after the
//                       other for each size, so that a change is judged in one run (ratios)
//   LIGNES=5000         only these row counts (comma separated); CAPTURES=0 no screenshots
//   ESSAIS=3            runs of each document per version (interleaved), then medians
import { lancerChromium } from "../commun/chromium.mjs";
import { servirVersions } from "../commun/versions.mjs";
import { mkdirSync } from "node:fs";

const captures = "/tmp/zobrix-captures-documents";
mkdirSync(captures, { recursive: true });
// The same page on both sides: only the application code differs.
const { versions, fermer } = await servirVersions(
  "bench/documents",
  "/tmp/zobrix-bench-documents",
  ["banc.tsx"],
);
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

  const essais = Math.max(1, Number(process.env.ESSAIS ?? 1));
  const mesures = new Map();
  for (const nombre of lignes) {
    for (const orientation of ["portrait", "landscape"])
      for (let essai = 0; essai < essais * versions.length; essai += 1) {
        const [version, adresseVersion] = versions[essai % versions.length];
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
          // Longest task of the page itself (a frame gap also counts time the machine gave to others).
          window.plusLongueTache = 0;
          window.observateur = new PerformanceObserver((liste) => {
            for (const tache of liste.getEntries())
              window.plusLongueTache = Math.max(window.plusLongueTache, tache.duration);
          });
          window.observateur.observe({ type: "longtask" });
        });
        const r = await p.evaluate(([n, o]) => window.banc.generer(n, o), [nombre, orientation]);
        const [blocage, tache] = await p.evaluate(() => {
          cancelAnimationFrame(window.suivi);
          window.observateur.disconnect();
          return [window.plusLongBlocage, window.plusLongueTache];
        });
        console.log(
          `${version}${nombre} lignes ${orientation.padEnd(9)} : ${(r.ms / 1000).toFixed(2)} s (demande ${r.msDemande.toFixed(0)} ms comprise), PDF ${mo(r.octets)}, tas JS ${mo(r.tasPic)}, plus long blocage ${blocage.toFixed(0)} ms, plus longue tâche ${tache.toFixed(0)} ms`,
        );
        const cle = `${version}${nombre} lignes ${orientation.padEnd(9)}`;
        mesures.set(cle, [...(mesures.get(cle) ?? []), [r.ms, blocage, tache]]);
        await p.close();
      }
  }
  if (essais > 1) {
    const mediane = (valeurs) => valeurs.sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];
    for (const [cle, valeurs] of mesures)
      console.log(
        `médiane ${cle} : ${(mediane(valeurs.map((v) => v[0])) / 1000).toFixed(2)} s, plus long blocage ${mediane(valeurs.map((v) => v[1])).toFixed(0)} ms (max ${Math.max(...valeurs.map((v) => v[1])).toFixed(0)}), plus longue tâche ${mediane(valeurs.map((v) => v[2])).toFixed(0)} ms (max ${Math.max(...valeurs.map((v) => v[2])).toFixed(0)})`,
      );
  }
  if (process.env.CAPTURES !== "0") await capturer();
} finally {
  await navigateur.close();
  await fermer();
}

/** Screenshots of the A4 viewer and print documents saved as PDF by Chromium. */
async function capturer() {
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
}
