/* global window, document, console, process */
// CSV bench in Debian's Chromium, figures only (no assertions):
// - export (up to a desktop host that only counts the messages) and import of N module-1 records beside a raw bulk IndexedDB write of the same
//   records in the same run (the floor), with the longest main-thread task of each;
// - an import of N rows through the module screen's file input: when the progress line
//   appears, the longest task and frame gap, then search keystrokes on the full list.
// Usage: node bench/csv/lancer.mjs [--captures] [counts...]
//   --captures: screenshots of the CSV tools at 1366, 1024 and 390 px into /tmp/zobrix-captures-csv
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build, preview } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";

const ici = path.dirname(fileURLToPath(import.meta.url));
const captures = process.argv.includes("--captures");
const nombres = process.argv.slice(2).map(Number).filter(Boolean);
const tailles = nombres.length ? nombres : [10000, 50000];
const sortie = mkdtempSync(path.join(tmpdir(), "zobrix-banc-csv-"));
const configuration = { configFile: path.join(ici, "vite.config.ts"), build: { outDir: sortie } };

await build(configuration);
const serveur = await preview({
  ...configuration,
  preview: { host: "127.0.0.1", port: 0, strictPort: false },
});
const adresse = serveur.resolvedUrls.local[0];
const navigateur = await lancerChromium();
const ms = (v) => `${Math.round(v)} ms`;
const charge = () => `charge ${loadavg()[0].toFixed(1)} sur ${cpus().length} cœurs`;

async function nouvellePage(largeur = 1366, hauteur = 800) {
  const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur } });
  await page.goto(adresse);
  await page.waitForFunction(() => Boolean(window.bancCsv));
  return page;
}

async function figures() {
  for (const n of tailles) {
    let page = await nouvellePage();
    const f = await page.evaluate((nombre) => window.bancCsv.moteur(nombre), n);
    console.log(
      `${n} fiches (${(f.octets / 1048576).toFixed(1)} Mo, ${charge()}) : ` +
        `export ${ms(f.exportMs)} jusqu'à l'hôte (${f.messagesHote} messages, tâche max ${ms(f.exportTacheMax)} ; ` +
        `texte d'un seul tenant ${ms(f.texteMs)}) ; ` +
        `plancher IndexedDB brut ${ms(f.plancherMs)} ; ` +
        `import ${ms(f.importMs)} = ${(f.importMs / f.plancherMs).toFixed(2)}× le plancher ` +
        `(vérification ${ms(f.verificationMs)}, enregistrement ${ms(f.enregistrementMs)}, tâche max ${ms(f.importTacheMax)})`,
    );
    if (process.env.DETAIL) console.log(`  tâches longues : ${f.detail}`);
    await page.close();
    page = await nouvellePage();
    const e = await page.evaluate((nombre) => window.bancCsv.ecran(nombre), n);
    console.log(
      `  par l'écran (${charge()}) : « ${e.message} » en ${ms(e.importMs)}, liste rechargée à ${ms(e.rechargeMs)} ; ` +
        `avancement affiché à ${e.progressionVueMs ? ms(e.progressionVueMs) : "jamais"} ; ` +
        `tâche max ${ms(e.tacheMax)} (${e.tachesOver200} au-delà de 200 ms), écart max entre images ${ms(e.ecartImageMax)} ; ` +
        `recherche ensuite : frappe p50 ${ms(e.frappeP50)}, p95 ${ms(e.frappeP95)} (${e.frappes} frappes)`,
    );
    if (process.env.DETAIL) console.log(`  tâches longues : ${e.detail}`);
    await page.close();
  }
}

async function prendreCaptures() {
  const dossier = "/tmp/zobrix-captures-csv";
  mkdirSync(dossier, { recursive: true });
  for (const [largeur, hauteur] of [
    [1366, 800],
    [1024, 768],
    [390, 844],
  ]) {
    const page = await nouvellePage(largeur, hauteur);
    await page.evaluate(() => window.bancCsv.ouvrirEcran());
    const capture = (etape) => page.screenshot({ path: `${dossier}/${largeur}-${etape}.png` });
    if (largeur < 600) await page.getByTestId("btn-outils-mobile").click();
    await capture("1-outils");
    await page.evaluate(() => window.bancCsv.choisirFichier(window.bancCsv.texteBanc(50000)));
    await page.getByTestId("progression-csv-module1").waitFor({ timeout: 120_000 });
    await capture("2-avancement");
    await page.waitForFunction(
      () =>
        document
          .querySelector('[data-testid="message-info-module"]')
          ?.textContent?.includes("importée"),
      undefined,
      { timeout: 300_000 },
    );
    await capture("3-importe");
    await page.evaluate(() =>
      window.bancCsv.choisirFichier("Client / Propriétaire;Surface (m²)\nVilla;12\nÉcole;douze\n"),
    );
    await page.getByText(/Aucune ligne n'a été importée/).waitFor();
    await capture("4-refus");
    await page.close();
  }
  console.log(`Captures dans ${dossier}`);
}

try {
  if (captures) await prendreCaptures();
  else await figures();
} finally {
  await navigateur.close();
  serveur.httpServer.close();
  rmSync(sortie, { recursive: true, force: true });
}
