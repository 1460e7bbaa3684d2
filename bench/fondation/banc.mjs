/* global process, console */
// Foundation benchmark: cold start to first paint of the desktop window (under Xvfb) and of
// browser mode (Debian's Chromium), median of 5 each with a fresh profile; executable size;
// interface bundle size raw and Brotli. Prints figures, asserts nothing.
//   node bench/fondation/banc.mjs   (after make build)
import { spawn } from "node:child_process";
import { readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants } from "node:zlib";
import { lancerChromium } from "../commun/chromium.mjs";
import { profilNeuf } from "../commun/profil.mjs";

const racine = resolve(fileURLToPath(import.meta.url), "../../..");
const executable = process.env.ZOBRIX_EXECUTABLE ?? join(racine, "build", "zobrix");
// The window's timing needs the test hook: the test build of the same program.
const executableEssai =
  process.env.ZOBRIX_EXECUTABLE_ESSAI ?? join(racine, "build", "zobrix_essai");
const dist = join(racine, "dist");
const ESSAIS = 5;

const mediane = (valeurs) => {
  const triees = [...valeurs].sort((a, b) => a - b);
  return triees[Math.floor(triees.length / 2)];
};
const ko = (octets) => `${(octets / 1024).toFixed(1)} Kio`;
const ms = (valeur) => `${valeur.toFixed(0)} ms`;

/** One Xvfb for all window runs, so that its own start is not counted. */
function demarrerXvfb() {
  return new Promise((resoudre, rejeter) => {
    const xvfb = spawn(
      "Xvfb",
      ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
      {
        stdio: ["ignore", "ignore", "ignore", "pipe"],
      },
    );
    xvfb.on("error", rejeter);
    xvfb.stdio[3].on("data", (morceau) =>
      resoudre({ xvfb, affichage: `:${morceau.toString().trim()}` }),
    );
  });
}

// In the page: wall-clock times of the mount (now) and of the first contentful paint (or first
// paint), waiting a little for the paint entry, which some engines record a frame later.
const HEURE_PREMIER_RENDU = `
  const monte = Date.now();
  let rendu = null;
  for (let i = 0; i < 120 && rendu === null; i++) {
    const entrees = performance.getEntriesByType("paint");
    const trouve = entrees.find((e) => e.name === "first-contentful-paint") ?? entrees[0];
    if (trouve) rendu = performance.timeOrigin + trouve.startTime;
    else await new Promise((fin) => requestAnimationFrame(() => setTimeout(fin, 0)));
  }
  return { rendu, monte };`;

async function fenetreUneFois(affichage) {
  const profil = profilNeuf();
  const debut = Date.now();
  const sortie = await new Promise((resoudre, rejeter) => {
    const hote = spawn(executableEssai, [], {
      env: { ...profil.env, DISPLAY: affichage, ZOBRIX_ESSAI_SCRIPT: HEURE_PREMIER_RENDU },
      stdio: ["ignore", "pipe", "inherit"],
    });
    let texte = "";
    hote.stdout.on("data", (morceau) => (texte += morceau));
    hote.on("error", rejeter);
    hote.on("close", () => resoudre(texte));
  });
  rmSync(profil.dossier, { recursive: true, force: true });
  const ligne = /^ZOBRIX_ESSAI=(.*)$/m.exec(sortie);
  if (!ligne) throw new Error(`pas de mesure : ${sortie}`);
  const { rendu, monte } = JSON.parse(ligne[1]);
  return { rendu: rendu === null ? null : rendu - debut, monte: monte - debut };
}

async function navigateurUneFois(navigateur) {
  const profil = profilNeuf();
  const debut = Date.now();
  // --port 0: a free port, never the program's fixed default, which another run may hold.
  const hote = spawn(executable, ["--navigateur", "--port", "0"], {
    env: profil.env,
    stdio: ["ignore", "pipe", "inherit"],
  });
  try {
    const url = await new Promise((resoudre, rejeter) => {
      let texte = "";
      hote.stdout.on("data", (morceau) => {
        texte += morceau;
        const trouve = /^ZOBRIX_URL=(\S+)$/m.exec(texte);
        if (trouve) resoudre(trouve[1]);
      });
      hote.on("exit", () => rejeter(new Error(`hôte arrêté : ${texte}`)));
    });
    const adresse = Date.now() - debut;
    const contexte = await navigateur.newContext();
    const page = await contexte.newPage();
    await page.goto(url);
    await page.waitForSelector("#root > *");
    const { rendu, monte } = await page.evaluate(`(async () => {${HEURE_PREMIER_RENDU}})()`);
    await contexte.close();
    return { adresse, rendu: rendu === null ? null : rendu - debut, monte: monte - debut };
  } finally {
    hote.kill("SIGTERM");
    rmSync(profil.dossier, { recursive: true, force: true });
  }
}

function fichiers(dossier) {
  return readdirSync(dossier, { withFileTypes: true }).flatMap((entree) => {
    const chemin = join(dossier, entree.name);
    return entree.isDirectory() ? fichiers(chemin) : [chemin];
  });
}

function tailleBundle() {
  let brut = 0;
  let brotli = 0;
  const lignes = [];
  for (const fichier of fichiers(dist)) {
    const contenu = readFileSync(fichier);
    const compresse = brotliCompressSync(contenu, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
    }).length;
    brut += contenu.length;
    brotli += compresse;
    lignes.push({ nom: relative(dist, fichier), brut: contenu.length, brotli: compresse });
  }
  lignes.sort((a, b) => b.brut - a.brut);
  return { brut, brotli, nombre: lignes.length, plusGros: lignes.slice(0, 5) };
}

function afficherSerie(nom, mesures, cle) {
  const valeurs = mesures.map((m) => m[cle]).filter((v) => v !== null);
  if (valeurs.length === 0) return console.log(`  ${nom} : non mesuré`);
  console.log(
    `  ${nom} : médiane ${ms(mediane(valeurs))} (${valeurs.map((v) => v.toFixed(0)).join(", ")})`,
  );
}

console.log(`Fondation — ${executable}`);
console.log(`  exécutable : ${ko(statSync(executable).size)}`);
const bundle = tailleBundle();
console.log(
  `  interface (dist/, ${bundle.nombre} fichiers) : ${ko(bundle.brut)} brut, ${ko(bundle.brotli)} Brotli q11`,
);
for (const f of bundle.plusGros) console.log(`    ${f.nom} : ${ko(f.brut)} → ${ko(f.brotli)}`);

const { xvfb, affichage } = await demarrerXvfb();
try {
  const mesures = [];
  for (let i = 0; i < ESSAIS; i++) mesures.push(await fenetreUneFois(affichage));
  console.log(`Fenêtre (Xvfb ${affichage}), lancement à froid, ${ESSAIS} essais :`);
  afficherSerie("premier rendu", mesures, "rendu");
  afficherSerie("interface montée", mesures, "monte");
} finally {
  xvfb.kill("SIGTERM");
}

const navigateur = await lancerChromium();
try {
  const mesures = [];
  for (let i = 0; i < ESSAIS; i++) mesures.push(await navigateurUneFois(navigateur));
  console.log(`Mode navigateur (Chromium déjà lancé), ${ESSAIS} essais :`);
  afficherSerie("adresse imprimée", mesures, "adresse");
  afficherSerie("premier rendu", mesures, "rendu");
  afficherSerie("interface montée", mesures, "monte");
} finally {
  await navigateur.close();
}
