/* global process, console, localStorage, indexedDB, setTimeout, clearTimeout */
// Owner-side LAN exchange at 10 000 records per module table, in browser mode against the
// real host: cost of an idle exchange cycle (host calls, page CPU), time from a local save to
// the host holding the new snapshot, host and page memory over an idle run, QR encode time.
// Prints figures, asserts nothing.
//   node bench/lan/principal/banc.mjs     (after make build)
//   FICHES=10000 REPOS_S=60 MEMOIRE_S=180 SAUVEGARDES=5 to change the run.
//   ZOBRIX_BANC_AVANT=<another build's zobrix>: the same run (without the memory part) with that
//   executable first, for a before/after comparison in one run.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { lancerChromium } from "../../commun/chromium.mjs";
import { profilNeuf } from "../../commun/profil.mjs";

const racine = resolve(fileURLToPath(import.meta.url), "../../../..");
const executable = process.env.ZOBRIX_EXECUTABLE ?? join(racine, "build", "zobrix");
const executableAvant = process.env.ZOBRIX_BANC_AVANT;
const FICHES = Number(process.env.FICHES ?? 10_000);
const REPOS_S = Number(process.env.REPOS_S ?? 60);
const MEMOIRE_S = Number(process.env.MEMOIRE_S ?? 180);
const SAUVEGARDES = Number(process.env.SAUVEGARDES ?? 5);
const TABLES = [
  "chantiers_peinture",
  "baremes_peinture",
  "stocks_peintures",
  "clients_equipe",
  "caisse_peinture",
];

const charge = () =>
  loadavg()
    .map((v) => v.toFixed(2))
    .join(" ");
const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const attendre = (ms) => new Promise((r) => setTimeout(r, ms));

function portLibre() {
  return new Promise((resoudre, rejeter) => {
    const s = createServer();
    s.once("error", rejeter);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resoudre(port));
    });
  });
}

async function demarrerHote(executable) {
  const { dossier, env } = profilNeuf();
  const hote = spawn(executable, ["--navigateur", "--port", "0"], {
    env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let sortie = "";
  const url = await new Promise((resoudre, rejeter) => {
    const delai = setTimeout(() => rejeter(new Error(`pas d'adresse :\n${sortie}`)), 20_000);
    hote.stdout.on("data", (m) => {
      sortie += m;
      const t = /^ZOBRIX_URL=(\S+)$/m.exec(sortie);
      if (t) {
        clearTimeout(delai);
        resoudre(t[1]);
      }
    });
    hote.once("close", (code) => rejeter(new Error(`hôte arrêté (${code}) :\n${sortie}`)));
  });
  return {
    url,
    pid: hote.pid,
    arreter: async () => {
      hote.kill("SIGTERM");
      await new Promise((r) => hote.once("close", r));
      rmSync(dossier, { recursive: true, force: true });
    },
  };
}

function rssHoteKio(pid) {
  const statut = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/^VmRSS:\s+(\d+)/m.exec(statut)[1]);
}

// Writes the records straight into the store the interface opened (one transaction per table).
async function remplirBase(page, nombre) {
  await page.evaluate(
    async ({ tables, nombre }) => {
      const base = await new Promise((ok, ko) => {
        const r = indexedDB.open("zobrix_com_zobrix_zuzizir_ivedazez");
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      const maintenant = new Date().toISOString();
      for (const table of tables) {
        await new Promise((ok, ko) => {
          const t = base.transaction(table, "readwrite");
          const magasin = t.objectStore(table);
          for (let i = 0; i < nombre; i++) {
            magasin.put({
              id: `${table}-${String(i).padStart(6, "0")}`,
              op_uuid: `op-${table}-${i}`,
              version_enregistrement: 1,
              cree_le: maintenant,
              modifie_le: maintenant,
              est_exemple: false,
              est_formation: false,
              libelle: `Chantier ${i} — façade et peinture intérieure, quartier Poto-Poto`,
              client: `Client ${i % 700}`,
              statut: ["Devis", "En cours", "Terminé"][i % 3],
              montant: (i % 400) * 500,
              date: "12/03/2026",
              notes: "Deux couches de peinture acrylique mate, enduit de lissage, ponçage. ".repeat(
                4,
              ),
            });
          }
          t.oncomplete = ok;
          t.onerror = () => ko(t.error);
        });
      }
      base.close();
    },
    { tables: TABLES, nombre },
  );
}

// The owner's push after a save: the whole snapshot, or only what changed.
const POUSSEE = /^maj_(partielle_)?snapshot_wifi$/;

async function mesurer(executable, memoireS) {
  console.log(
    `Banc LAN (propriétaire) : ${executable}, ${FICHES} fiches par table, charge ${charge()}`,
  );
  const hote = await demarrerHote(executable);
  const navigateur = await lancerChromium(["--js-flags=--expose-gc"]);
  try {
    const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Performance.enable");
    const port = await portLibre();
    await page.addInitScript((p) => localStorage.setItem("zobrix-port-wifi", String(p)), port);

    // Host calls, by command, with their duration and end time.
    const appels = [];
    page.on("requestfinished", (requete) => {
      const m = /\/ipc\/([a-z_]+)/.exec(requete.url());
      if (!m) return;
      const t = requete.timing();
      appels.push({ commande: m[1], duree: t.responseEnd, fin: Date.now() });
    });
    const compter = (depuis) => {
      const parCommande = {};
      for (const a of appels.filter((a) => a.fin >= depuis)) {
        parCommande[a.commande] = (parCommande[a.commande] ?? 0) + 1;
      }
      return parCommande;
    };
    const metriques = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
    };
    const tasGc = async () => {
      await cdp.send("HeapProfiler.collectGarbage");
      return (await metriques()).JSHeapUsedSize / 1024 / 1024;
    };

    await page.goto(hote.url);
    await page.getByTestId("champ-pin").fill("123456");
    await page.getByTestId("bouton-creer-proprietaire").click();
    await page.getByTestId("accueil").waitFor({ timeout: 30_000 });
    let debut = Date.now();
    await remplirBase(page, FICHES);
    console.log(`  base remplie : ${TABLES.length} × ${FICHES} fiches en ${Date.now() - debut} ms`);
    await page.reload();
    await page.getByTestId("accueil").waitFor({ timeout: 60_000 });

    await page.getByTestId("nav-equipe").click();
    debut = Date.now();
    await page.getByTestId("btn-toggle-wifi").click();
    // A loaded machine can take minutes here; a refusal shows on the message line instead.
    await page
      .getByText(/^Actif · /)
      .or(page.getByText(/^Impossible de basculer/))
      .waitFor({ timeout: 600_000 });
    if (!(await page.getByText(/^Actif · /).isVisible())) {
      throw new Error(await page.getByTestId("message-equipe").innerText());
    }
    console.log(`  démarrage du partage (instantané complet compris) : ${Date.now() - debut} ms`);

    // Settle: the start's first cycles (pull, nothing to push).
    await attendre(6000);

    // Idle cycles.
    const avant = await metriques();
    debut = Date.now();
    await attendre(REPOS_S * 1000);
    const apres = await metriques();
    const compte = compter(debut);
    const cycles = compte.etat_serveur_wifi ?? 0;
    const dureesEtat = appels.filter((a) => a.fin >= debut && a.commande === "etat_serveur_wifi");
    console.log(
      `  cycle au repos (${REPOS_S} s, ${cycles} cycles) : appels hôte ${JSON.stringify(compte)} ; ` +
        `état du serveur ${mediane(dureesEtat.map((a) => a.duree)).toFixed(1)} ms (médiane) ; ` +
        `processeur de la page ${(((apres.TaskDuration - avant.TaskDuration) * 1000) / Math.max(cycles, 1)).toFixed(2)} ms par cycle ` +
        `(script ${(((apres.ScriptDuration - avant.ScriptDuration) * 1000) / Math.max(cycles, 1)).toFixed(2)} ms)`,
    );

    // Save → host holds the new snapshot.
    await page.getByTestId("nav-accueil").click();
    await page.getByTestId("acces-module5").click();
    await page.getByTestId("ajouter-module5").waitFor({ timeout: 60_000 });
    const latences = [];
    const coutsPoussee = [];
    const commandes = new Set();
    for (let i = 0; i < SAUVEGARDES; i++) {
      await page.getByTestId("ajouter-module5").click();
      await page.locator("#date_operation").fill("02/12/2026");
      await page.getByLabel(/^Motif & chantier/).fill(`Banc ${i}`);
      await page.getByLabel(/^Entrée caisse/).fill("1000");
      await page.getByLabel(/^Sortie \/ Dépense/).fill("0");
      await attendre(2500); // no exchange in flight
      const m0 = await metriques();
      const t0 = Date.now();
      const nombre = appels.length;
      await page.getByTestId("bouton-enregistrer").click();
      // A push that never comes stops the bench with what the page shows, instead of waiting on.
      while (!appels.slice(nombre).some((a) => POUSSEE.test(a.commande))) {
        if (Date.now() - t0 > 30_000) {
          const texte = (await page.locator("body").innerText()).slice(0, 400);
          throw new Error(
            `aucune poussée de l'instantané 30 s après la sauvegarde ${i} : ${texte}`,
          );
        }
        await attendre(5);
      }
      const poussee = appels.slice(nombre).find((a) => POUSSEE.test(a.commande));
      latences.push(poussee.fin - t0);
      commandes.add(poussee.commande);
      const m1 = await metriques();
      coutsPoussee.push((m1.TaskDuration - m0.TaskDuration) * 1000);
      await page.getByText("Enregistrement créé avec succès.").waitFor();
    }
    console.log(
      `  sauvegarde → instantané reçu par l'hôte : médiane ${mediane(latences)} ms, max ${Math.max(...latences)} ms (${SAUVEGARDES} sauvegardes) ; ` +
        `processeur de la page pour sauvegarde + poussée ${mediane(coutsPoussee).toFixed(0)} ms ; ` +
        `commande ${[...commandes].join(", ")} ; charge ${charge()}`,
    );
    if (memoireS <= 0) return;

    // Memory over an idle run.
    await page.getByTestId("nav-accueil").click();
    await attendre(3000);
    const tas0 = await tasGc();
    const rss0 = rssHoteKio(hote.pid);
    debut = Date.now();
    const echantillons = [];
    for (let t = 60; t <= memoireS; t += 60) {
      await attendre(60_000);
      echantillons.push(
        `${t} s : page ${(await tasGc()).toFixed(1)} Mio, hôte ${(rssHoteKio(hote.pid) / 1024).toFixed(1)} Mio`,
      );
    }
    const tas1 = await tasGc();
    const rss1 = rssHoteKio(hote.pid);
    const minutes = (Date.now() - debut) / 60_000;
    const penteTas = (tas1 - tas0) / minutes;
    const penteRss = (rss1 - rss0) / 1024 / minutes;
    console.log(
      `  mémoire au repos sur ${minutes.toFixed(1)} min : page ${tas0.toFixed(1)} → ${tas1.toFixed(1)} Mio (tas JS après GC), ` +
        `hôte ${(rss0 / 1024).toFixed(1)} → ${(rss1 / 1024).toFixed(1)} Mio (RSS) ; appels ${JSON.stringify(compter(debut))}`,
    );
    for (const e of echantillons) console.log(`    ${e}`);
    console.log(
      `    extrapolé à 10 min : page ${(tas0 + penteTas * 10).toFixed(1)} Mio, hôte ${(rss0 / 1024 + penteRss * 10).toFixed(1)} Mio`,
    );
  } finally {
    await navigateur.close();
    await hote.arreter();
  }
}

async function principal() {
  if (executableAvant) await mesurer(executableAvant, 0);
  await mesurer(executable, MEMOIRE_S);
  console.log(
    execFileSync("npx", ["vite-node", "bench/lan/principal/qr.ts"], {
      cwd: racine,
      encoding: "utf8",
    }).trim(),
  );
  console.log(`  charge en fin de banc : ${charge()}`);
}

await principal();
