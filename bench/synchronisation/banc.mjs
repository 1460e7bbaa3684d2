/* global process, URL, window, console */
// Sync package benchmark in Chromium: export, import of one's own package and import
// into an empty device, at 10 000 and 50 000 records per module (no assertions).
//   node bench/synchronisation/banc.mjs [--rapide]
// The page is served on 127.0.0.1 next to a real host started in browser mode
// (bench/commun/hoteNavigateur.mjs), so the package is saved exactly as the application saves it.
import { mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";
import { demarrerHoteNavigateur } from "../commun/hoteNavigateur.mjs";
import { servirDossier } from "../commun/serveurStatique.mjs";

const tailles = process.argv.includes("--rapide") ? [1000] : [10000, 50000];

const sortie = mkdtempSync(join(tmpdir(), "zobrix-banc-sync-"));
await build({
  configFile: false,
  root: fileURLToPath(new URL("./page", import.meta.url)),
  logLevel: "warn",
  build: { outDir: sortie, emptyOutDir: true },
});

// The host, in a profile of its own; the page's /ipc/ calls are passed on to it.
const hote = await demarrerHoteNavigateur();
const profil = hote.profil;
const serveur = await servirDossier(sortie, hote.relayerIpc);
const adresse = `${serveur.adresse}${hote.hash}`;

const navigateur = await lancerChromium();
try {
  for (const n of tailles) {
    const page = await navigateur.newPage();
    await page.goto(adresse);
    await page.waitForFunction(() => typeof window.lancerBanc === "function");
    let figures;
    try {
      figures = await page.evaluate((taille) => window.lancerBanc(taille), n);
    } catch (erreur) {
      figures = { échec: String(erreur).split("\n")[0] };
    }
    console.log(`\n— ${n} fiches par module (${5 * n} fiches), Chromium`);
    for (const [libelle, valeur] of Object.entries(figures))
      console.log(`${libelle.padEnd(56)} ${valeur}`);
    await page.close();
  }
  const dossier = join(profil, "Documents");
  const ecrits = readdirSync(dossier, { recursive: true }).filter((nom) =>
    /sync-pnt-\d+\.json$/.test(String(nom)),
  );
  for (const nom of ecrits)
    console.log(
      `fichier écrit : ${nom} (${Math.round(statSync(join(dossier, String(nom))).size / 1e5) / 10} Mo)`,
    );
  console.log(
    `charge moyenne (1, 5, 15 min) : ${loadavg()
      .map((c) => c.toFixed(2))
      .join(" ")}`,
  );
} finally {
  await navigateur.close();
  serveur.fermer();
  hote.processus.kill("SIGTERM");
  rmSync(profil, { recursive: true, force: true });
  rmSync(sortie, { recursive: true, force: true });
}
