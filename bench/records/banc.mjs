/* global process, URL, window, console, performance, navigator */
// Records engine benchmark in Chromium. Builds bench/records/page with Vite,
// serves it on 127.0.0.1, runs it headless and prints figures (no assertions).
//   node bench/records/banc.mjs [--rapide] [--journal]
// --rapide: smaller sizes; --journal: journal check only. Without --journal the
// page runs twice, Dexie's debug mode off then on, to show what it costs.
import { mkdtempSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { pbkdf2Sync, randomBytes } from "node:crypto";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";
import { servirDossier } from "../commun/serveurStatique.mjs";

const rapide = process.argv.includes("--rapide");
const journalSeul = process.argv.includes("--journal");
const options = {
  sauvegardes: journalSeul ? 0 : rapide ? 200 : 2000,
  entreesJournal: rapide ? 10000 : 100000,
  fichesParModule: journalSeul ? 0 : rapide ? 1000 : 10000,
  iterationsPbkdf2: journalSeul ? 0 : rapide ? 60000 : 600000,
};

const racinePage = fileURLToPath(new URL("./page", import.meta.url));
const sortie = mkdtempSync(join(tmpdir(), "zobrix-banc-"));
await build({
  configFile: false,
  root: racinePage,
  logLevel: "warn",
  build: { outDir: sortie, emptyOutDir: true },
});

const { adresse, fermer } = await servirDossier(sortie);

const charge = () =>
  loadavg()
    .map((v) => v.toFixed(2))
    .join(" ");
console.log(`charge au départ ${charge()}`);
const navigateur = await lancerChromium();
try {
  for (const debogageDexie of journalSeul ? [false] : [false, true]) {
    const page = await navigateur.newPage();
    await page.goto(adresse);
    await page.waitForFunction(() => typeof window.lancerBanc === "function");
    const parDefaut = await page.evaluate(() => window.debogageDexieParDefaut);
    const figures = await page.evaluate((o) => window.lancerBanc(o), {
      ...options,
      debogageDexie,
      iterationsPbkdf2: debogageDexie ? 0 : options.iterationsPbkdf2,
    });
    console.log(
      `\n— Chromium, Dexie.debug=${debogageDexie} (valeur laissée par BaseLocale : ${parDefaut}), ` +
        `${await page.evaluate(() => navigator.hardwareConcurrency)} processeurs, charge ${charge()}`,
    );
    for (const [libelle, valeur] of Object.entries(figures))
      console.log(`${libelle.padEnd(58)} ${valeur}`);
    await page.close();
  }
} finally {
  await navigateur.close();
  fermer();
}

if (options.iterationsPbkdf2 === 0) process.exit(0);
const debut = performance.now();
pbkdf2Sync("123456", randomBytes(16), options.iterationsPbkdf2, 32, "sha256");
console.log(
  `\nNode pbkdf2Sync ${options.iterationsPbkdf2} (ms)`.padEnd(59),
  Math.round(performance.now() - debut),
);
