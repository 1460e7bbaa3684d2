/* global process, URL, window, console, performance */
// Encrypted backup benchmark. Builds bench/sauvegarde/page with Vite and runs it in Chromium
// against the real host in browser mode (its /ipc route is reached through this runner, so the
// backup travels piece by piece through the host's HTTP server and lands on disk), and prints
// figures (no assertions):
// - PBKDF2-HMAC-SHA-256 600 000 in Chromium (Web Crypto, pure fallback) side by side with
//   OpenSSL (`openssl kdf`) and Node's pbkdf2Sync, in the same run;
// - export and restore at 10 000 records per module, with the refusal time of a wrong phrase;
// - export and restore at 50 000 records per module, with the peak memory of the page's renderer
//   process and of the host (VmHWM), each size in a fresh Chromium.
//   node bench/sauvegarde/banc.mjs [--rapide] [--par-module=N] [--plancher | --couts]
//   (--plancher: only the restore's write, Dexie's ways beside raw IndexedDB requests, see
//   page/plancher.ts, in this checkout's page; --couts: what that write's cost depends on,
//   indexes, record size, put/add, durability, see page/couts.ts)
//   (--rapide: 60 000 rounds, 1 000 and 5 000 records; --par-module: that size only;
//   ZOBRIX_BANC_AVANT=<checkout> [ZOBRIX_EXECUTABLE_AVANT=<host>]: that checkout measured first
//   in the same run, see bench/commun/variantes.mjs)
import { execFileSync } from "node:child_process";
import { createReadStream, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { resolve, sep } from "node:path";
import { pbkdf2Sync, randomBytes } from "node:crypto";
import { lancerChromium } from "../commun/chromium.mjs";
import { preparerVariantes, tailleDemandee } from "../commun/variantes.mjs";

const rapide = process.argv.includes("--rapide");
const ITERATIONS = rapide ? 60000 : 600000;
const TAILLES = tailleDemandee() ?? (rapide ? [1000, 5000] : [10000, 50000]);

const charge = () =>
  loadavg()
    .map((n) => n.toFixed(2))
    .join(" ");
console.log(`Charge de la machine au départ (1, 5, 15 min) : ${charge()}`);

// --- The page(s), each with the real host in browser mode (fresh profile) and its page server:
// the page's files, its /ipc/ calls passed on to the host, and the saved files read back from
// the profile. ZOBRIX_BANC_AVANT=<checkout>: that checkout's page and host too (variantes.mjs).
const lireFichierEcrit = (hote) => (requete, reponse) => {
  const url = new URL(requete.url, "http://x");
  if (url.pathname !== "/fichier") return false;
  const chemin = resolve(url.searchParams.get("chemin") ?? "");
  if (!chemin.startsWith(hote.profil + sep)) {
    reponse.writeHead(403).end();
    return true;
  }
  reponse.writeHead(200, {
    "Content-Type": "application/json",
    "Content-Length": statSync(chemin).size,
  });
  createReadStream(chemin).pipe(reponse);
  return true;
};
const variantes = await preparerVariantes("bench/sauvegarde/page", lireFichierEcrit, {
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
});
const adresse = variantes.at(-1).adresse;

/** Peak resident memory (VmHWM, MiB) of a process. */
function picMemoire(pid) {
  const trouve = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
  return trouve ? Math.round(Number(trouve[1]) / 1024) : NaN;
}

/** Processes descending from `pid` (Chromium's renderers and helpers), read from /proc. */
function descendants(pid) {
  const parents = new Map();
  for (const nom of readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${nom}/stat`, "utf8");
      parents.set(Number(nom), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // The process ended meanwhile.
    }
  }
  const trouves = [];
  let niveau = [pid];
  while (niveau.length > 0) {
    niveau = [...parents].filter(([, parent]) => niveau.includes(parent)).map(([fils]) => fils);
    trouves.push(...niveau);
  }
  return trouves;
}

/** Chromium with a switch of its own on its command line, so that its processes can be found. */
async function lancerChromiumMarque() {
  const marque = `--banc-sauvegarde=${randomBytes(8).toString("hex")}`;
  return { navigateur: await lancerChromium([marque]), marque };
}

/** The renderer processes of the Chromium run with `marque` (not other browsers). */
function rendus(marque) {
  const principal = readdirSync("/proc").find((pid) => {
    try {
      const ligne = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      return ligne.includes(marque) && !ligne.includes("--type=");
    } catch {
      return false;
    }
  });
  if (!principal) return [];
  return descendants(Number(principal)).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
    } catch {
      return false; // The process ended meanwhile.
    }
  });
}

/** Peak of the renderers `pids` since their start, or since the last `remettrePics`. */
function picRendus(pids) {
  let pic = 0;
  for (const pid of pids) {
    try {
      pic = Math.max(pic, picMemoire(pid));
    } catch {
      // The process ended meanwhile.
    }
  }
  return pids.length > 0 ? pic : NaN;
}

/** Starts the renderers' peaks again from their present size (Linux: "5" in clear_refs). */
function remettrePics(pids) {
  for (const pid of pids) {
    try {
      writeFileSync(`/proc/${pid}/clear_refs`, "5");
    } catch {
      // Ended meanwhile, or not ours to reset: its peak then covers the earlier steps too.
    }
  }
}

/**
 * Lets the page mark where each step begins: the renderers' peak is noted for the step that
 * ends and started again for the next, so that filling, export and restore each have their own.
 */
async function suivreEtapesMemoire(page, marque) {
  const pics = [];
  let etape;
  await page.exposeFunction("marquerEtapeMemoire", (nom) => {
    const pids = rendus(marque);
    if (etape) pics.push(`${etape} ${picRendus(pids)}`);
    remettrePics(pids);
    etape = nom;
  });
  return () => pics.join(", ");
}

const afficher = (figures) => {
  for (const [libelle, valeur] of Object.entries(figures))
    console.log(`${libelle.padEnd(64)} ${valeur}`);
};

function median(valeurs) {
  const tries = [...valeurs].sort((a, b) => a - b);
  return tries[Math.floor(tries.length / 2)];
}

const seule = ["--plancher", "--couts"].find((option) => process.argv.includes(option));
if (seule) {
  try {
    for (const taille of TAILLES) {
      const navigateur = await lancerChromium();
      const page = await navigateur.newPage();
      page.on("console", (message) => console.log(`  (page) ${message.text()}`));
      await page.goto(adresse);
      await page.waitForFunction(() => typeof window.bancPlancher === "function");
      const figures = await page.evaluate(
        ([n, option]) => (option === "--couts" ? window.bancCouts(n) : window.bancPlancher(n)),
        [taille, seule],
      );
      await navigateur.close();
      console.log(`\n— Écriture de la restauration, ${5 * taille} fiches, charge ${charge()}`);
      afficher(figures);
    }
  } finally {
    for (const variante of variantes) variante.fermer();
  }
  process.exit(0);
}

try {
  // PBKDF2: Chromium and OpenSSL one after the other, same machine, same minute.
  const sel = randomBytes(16);
  const openssl = [];
  const node = [];
  for (let i = 0; i < 3; i++) {
    let debut = performance.now();
    execFileSync("openssl", [
      "kdf",
      "-keylen",
      "32",
      "-kdfopt",
      "digest:SHA256",
      "-kdfopt",
      "pass:phrase du banc d'essai",
      "-kdfopt",
      `hexsalt:${sel.toString("hex")}`,
      "-kdfopt",
      `iter:${ITERATIONS}`,
      "PBKDF2",
    ]);
    openssl.push(performance.now() - debut);
    debut = performance.now();
    pbkdf2Sync("phrase du banc d'essai", sel, ITERATIONS, 32, "sha256");
    node.push(performance.now() - debut);
  }
  const navigateurPbkdf2 = await lancerChromium();
  let page = await navigateurPbkdf2.newPage();
  await page.goto(adresse);
  await page.waitForFunction(() => typeof window.bancSauvegarde === "function");
  const pbkdf2 = await page.evaluate((n) => window.bancPbkdf2(n, 3), ITERATIONS);
  await navigateurPbkdf2.close();
  console.log(`\n— PBKDF2-HMAC-SHA-256, ${ITERATIONS} itérations, 32 octets`);
  afficher({
    ...pbkdf2,
    [`OpenSSL \`openssl kdf\`, médiane de 3 (ms, processus compris)`]: Math.round(median(openssl)),
    [`Node pbkdf2Sync (OpenSSL), médiane de 3 (ms)`]: Math.round(median(node)),
  });
  const chromium = Object.values(pbkdf2)[0];
  console.log(
    `${"Rapport Chromium / openssl kdf".padEnd(64)} ${(chromium / median(openssl)).toFixed(2)}`,
  );
  console.log(
    `${"Rapport Chromium / pbkdf2Sync".padEnd(64)} ${(chromium / median(node)).toFixed(2)}`,
  );

  for (const [rang, taille] of TAILLES.entries()) {
    for (const variante of variantes) {
      const { navigateur, marque } = await lancerChromiumMarque();
      page = await navigateur.newPage();
      await page.goto(variante.adresse);
      await page.waitForFunction(() => typeof window.bancSauvegarde === "function");
      const hoteAvant = picMemoire(variante.hote.processus.pid);
      const picsParEtape = await suivreEtapesMemoire(page, marque);
      const figures = await page.evaluate(
        ([n, m]) => window.bancSauvegarde(n, m),
        [taille, rang === 0],
      );
      figures[`${taille}/module : pic mémoire du rendu Chromium par étape (Mio, VmHWM)`] =
        picsParEtape();
      figures[`${taille}/module : pic mémoire de l'hôte (Mio, VmHWM, avant ${hoteAvant})`] =
        picMemoire(variante.hote.processus.pid);
      await navigateur.close();
      const nom = variante.nom ? ` [${variante.nom}]` : "";
      console.log(
        `\n— Sauvegarde chiffrée${nom}, ${taille} fiches par module (${5 * taille} fiches), charge ${charge()}`,
      );
      afficher(figures);
    }
  }
} finally {
  for (const variante of variantes) variante.fermer();
  console.log(`\nCharge de la machine à la fin (1, 5, 15 min) : ${charge()}`);
}
