/* global process, URL, window, console */
// Sync package benchmark in Chromium: export, import of one's own package and import
// into an empty device, at 10 000 and 50 000 records per module (no assertions).
//   node bench/synchronisation/banc.mjs [--rapide]
// The page is served on 127.0.0.1 next to a real host started in browser mode
// (build/zobrix --navigateur, fresh profile); its /ipc/ calls are passed to that host,
// so the package is saved exactly as the application saves it.
import { spawn } from "node:child_process";
import { request } from "node:http";
import { mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";
import { servirDossier } from "../commun/serveurStatique.mjs";

const tailles = process.argv.includes("--rapide") ? [1000] : [10000, 50000];
const racine = fileURLToPath(new URL("../..", import.meta.url));

const sortie = mkdtempSync(join(tmpdir(), "zobrix-banc-sync-"));
await build({
  configFile: false,
  root: fileURLToPath(new URL("./page", import.meta.url)),
  logLevel: "warn",
  build: { outDir: sortie, emptyOutDir: true },
});

// The host, in a profile of its own.
const profil = mkdtempSync(join(tmpdir(), "zobrix-banc-sync-profil-"));
const hote = spawn(join(racine, "build/zobrix"), ["--navigateur"], {
  env: { ...process.env, USERPROFILE: profil, LOCALAPPDATA: profil, HOME: profil },
  stdio: ["ignore", "pipe", "inherit"],
});
const adresseHote = await new Promise((resoudre, rejeter) => {
  let texte = "";
  hote.stdout.on("data", (morceau) => {
    texte += morceau.toString();
    const trouve = /^ZOBRIX_URL=(\S+)$/m.exec(texte);
    if (trouve) resoudre(new URL(trouve[1]));
  });
  hote.once("close", (code) => rejeter(new Error(`hôte arrêté (code ${code})`)));
});

// The page's /ipc/ calls are passed on to the host as if the page were its own.
const relayer = (requete, reponse) => {
  if (!requete.url.startsWith("/ipc/")) return false;
  const relais = request(
    {
      host: "127.0.0.1",
      port: adresseHote.port,
      path: requete.url,
      method: requete.method,
      headers: { ...requete.headers, host: adresseHote.host },
    },
    (r) => {
      reponse.writeHead(r.statusCode ?? 502, r.headers);
      r.pipe(reponse);
    },
  );
  relais.on("error", () => reponse.writeHead(502).end());
  requete.pipe(relais);
  return true;
};
const serveur = await servirDossier(sortie, relayer);
const adresse = `${serveur.adresse}${adresseHote.hash}`;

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
  hote.kill("SIGTERM");
  rmSync(profil, { recursive: true, force: true });
  rmSync(sortie, { recursive: true, force: true });
}
