/* global process, window, console */
// Sync package benchmark in Chromium: export, import of one's own package and import
// into an empty device, at 10 000 and 50 000 records per module (no assertions).
//   node bench/synchronisation/banc.mjs [--rapide] [--par-module=N]
//   (ZOBRIX_BANC_AVANT=<checkout> [ZOBRIX_EXECUTABLE_AVANT=<host>]: that checkout measured first
//   in the same run, see bench/commun/variantes.mjs)
// The page is served on 127.0.0.1 next to a real host started in browser mode
// (bench/commun/hoteNavigateur.mjs), so the package is saved exactly as the application saves it.
import { readdirSync, statSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { lancerChromium } from "../commun/chromium.mjs";
import { preparerVariantes, tailleDemandee } from "../commun/variantes.mjs";

const charge = () =>
  loadavg()
    .map((c) => c.toFixed(2))
    .join(" ");

const tailles = tailleDemandee() ?? (process.argv.includes("--rapide") ? [1000] : [10000, 50000]);

// The page(s), each with a host in a profile of its own; the page's /ipc/ calls are passed on
// to it. ZOBRIX_BANC_AVANT=<checkout>: that checkout's page and host too (variantes.mjs).
const variantes = await preparerVariantes("bench/synchronisation/page");

const navigateur = await lancerChromium();
try {
  for (const n of tailles) {
    for (const variante of variantes) {
      const page = await navigateur.newPage();
      await page.goto(variante.adresse);
      await page.waitForFunction(() => typeof window.lancerBanc === "function");
      let figures;
      try {
        figures = await page.evaluate((taille) => window.lancerBanc(taille), n);
      } catch (erreur) {
        figures = { échec: String(erreur).split("\n")[0] };
      }
      const nom = variante.nom ? ` [${variante.nom}]` : "";
      console.log(`\n— ${n} fiches par module (${5 * n} fiches), Chromium${nom}`);
      for (const [libelle, valeur] of Object.entries(figures))
        console.log(`${libelle.padEnd(56)} ${valeur}`);
      await page.close();
      console.log(`charge moyenne (1, 5, 15 min) : ${charge()}`);
    }
  }
  for (const variante of variantes) {
    const dossier = join(variante.hote.profil, "Documents");
    const ecrits = readdirSync(dossier, { recursive: true }).filter((nom) =>
      /sync-pnt-\d+\.json$/.test(String(nom)),
    );
    for (const nom of ecrits)
      console.log(
        `fichier écrit : ${nom} (${Math.round(statSync(join(dossier, String(nom))).size / 1e5) / 10} Mo)`,
      );
  }
} finally {
  await navigateur.close();
  for (const variante of variantes) variante.fermer();
}
