/* global window, console, process */
// Bench of the module screen in Debian's Chromium: first list render, per-keystroke
// search + filter (+ sort), sort changes and scroll frames at 10 000 and 50 000 records.
// Usage: node bench/module/lancer.mjs [counts...]   (prints figures, asserts nothing)
// REFERENCE=<commit> also builds the same page from that commit and measures both, one
// after the other for each size, so that a change is judged in one run (ratios).
import { lancerChromium } from "../commun/chromium.mjs";
import { servirVersions } from "../commun/versions.mjs";

const nombres = process.argv.slice(2).map(Number).filter(Boolean);
const tailles = nombres.length ? nombres : [10000, 50000];
// The reference runs this checkout's bench page too, so both sides measure the same steps.
const { versions, fermer } = await servirVersions("bench/module", "/tmp/zobrix-bench-module", [
  "banc.tsx",
]);
const navigateur = await lancerChromium();
const arrondi = (v) => (typeof v === "number" ? Math.round(v * 10) / 10 : v);
try {
  for (const [largeur, hauteur, libelle] of [
    [1280, 800, "large"],
    [360, 740, "téléphone"],
  ]) {
    for (const n of tailles)
      for (const [version, adresse] of versions) {
        if (process.env.LARGEUR && String(largeur) !== process.env.LARGEUR) continue;
        const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur } });
        await page.goto(`${adresse}?n=${n}&module=module1`);
        await page.waitForFunction(() => Boolean(window.bancModule));
        await page.evaluate(() => window.bancModule.preparer());
        // Fresh page on the filled store: the first render includes reading the store.
        await page.reload();
        await page.waitForFunction(() => Boolean(window.bancModule));
        const premier = await page.evaluate(() => window.bancModule.premierRendu());
        const frappes = await page.evaluate(() => window.bancModule.frappes());
        const tri = await page.evaluate(() => window.bancModule.changementsTri());
        const defil = await page.evaluate(() => window.bancModule.defilement());
        const calcul = await page.evaluate(() => window.bancModule.calculSeul());
        console.log(
          `${version}${libelle} ${largeur}px, ${n} fiches : premier rendu ${arrondi(premier)} ms ; ` +
            `frappe/filtre p50 ${arrondi(frappes.p50)} ms, p95 ${arrondi(frappes.p95)} ms, max ${arrondi(frappes.max)} ms (${frappes.n}) ; ` +
            `changement de tri p50 ${arrondi(tri.p50)} ms, max ${arrondi(tri.max)} ms ; ` +
            `défilement : intervalle p50 ${arrondi(defil.intervalleP50)} ms, p95 ${arrondi(defil.intervalleP95)} ms, ` +
            `travail p95 ${arrondi(defil.travailP95)} ms, ${defil.lignesRendues} lignes dans le DOM ; ` +
            `règles seules : indexation ${arrondi(calcul.indexation)} ms, tri ${arrondi(calcul.tri)} ms, ` +
            `recherche+filtre p50 ${arrondi(calcul.p50)} ms, p95 ${arrondi(calcul.p95)} ms`,
        );
        if (process.env.CAPTURE) await page.screenshot({ path: `/tmp/banc-${libelle}-${n}.png` });
        if (libelle === "large") {
          // Beside the main figure (a fling, 480 px a frame): a wheel's pace on the same page,
          // then the same table as static markup without script (what the browser alone needs).
          const molette = await page.evaluate(() => window.bancModule.defilementMolette());
          const statique = await page.evaluate(() => window.bancModule.plancher());
          console.log(
            `${version}${libelle} ${largeur}px, ${n} fiches : défilement 120 px/image : intervalle ` +
              `p50 ${arrondi(molette.intervalleP50)} ms, p95 ${arrondi(molette.intervalleP95)} ms ; ` +
              `même tableau statique sans script (${statique.lignesRendues} lignes), 480 px/image : ` +
              `intervalle p50 ${arrondi(statique.intervalleP50)} ms, p95 ${arrondi(statique.intervalleP95)} ms`,
          );
        }
        await page.close();
      }
  }
} finally {
  await navigateur.close();
  await fermer();
}
