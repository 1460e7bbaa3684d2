/* global process, console, indexedDB, performance, URL, IDBKeyRange */
// Start-up to the home screen with an empty store and with FICHES records per module, in
// Debian's Chromium (the built interface, no host). In the same run, on the same filled store:
// the record counting that start-up did before (every record read) against the counting on the
// training flag's index. Prints figures (ratios matter: the machine is shared), asserts nothing.
//   node bench/demarrage/banc.mjs            FICHES=50000 ESSAIS=3 to change the run.
import { mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build, preview } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";

const FICHES = Number(process.env.FICHES ?? 50_000);
const ESSAIS = Number(process.env.ESSAIS ?? 3);
const racine = fileURLToPath(new URL("../..", import.meta.url));
const charge = () =>
  loadavg()
    .map((v) => v.toFixed(2))
    .join(" ");
const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => `${Math.round(v)} ms`;

const sortie = mkdtempSync(join(tmpdir(), "zobrix-banc-demarrage-"));
await build({
  configFile: join(racine, "vite.config.ts"),
  logLevel: "warn",
  build: { outDir: sortie, emptyOutDir: true },
});
const serveur = await preview({
  configFile: join(racine, "vite.config.ts"),
  logLevel: "warn",
  build: { outDir: sortie },
  preview: { host: "127.0.0.1", port: 0, strictPort: false },
});
const adresse = serveur.resolvedUrls.local[0];

/** Reload → home screen shown, ESSAIS times; the median. */
async function demarrages(page) {
  const durees = [];
  for (let i = 0; i < ESSAIS; i++) {
    const debut = performance.now();
    await page.reload();
    await page.getByTestId("accueil").waitFor({ timeout: 300_000 });
    durees.push(performance.now() - debut);
  }
  return mediane(durees);
}

// Records written straight into the store the interface opened, as the store writes them
// (the numeric flag beside the boolean); one in fifty in training mode.
async function remplir(page, nombre) {
  return page.evaluate(async (nombre) => {
    const idb = await new Promise((ok, ko) => {
      const r = indexedDB.open("zobrix_com_zobrix_zuzizir_ivedazez");
      r.onsuccess = () => ok(r.result);
      r.onerror = () => ko(r.error);
    });
    const tables = [...idb.objectStoreNames].filter((t) =>
      idb.transaction(t).objectStore(t).indexNames.contains("indice_formation"),
    );
    const maintenant = new Date().toISOString();
    for (const table of tables) {
      for (let debut = 0; debut < nombre; debut += 10_000) {
        await new Promise((ok, ko) => {
          const t = idb.transaction(table, "readwrite");
          const magasin = t.objectStore(table);
          for (let i = debut; i < Math.min(nombre, debut + 10_000); i++) {
            const formation = i % 50 === 0;
            magasin.put({
              id: `${table}-${String(i).padStart(6, "0")}`,
              op_uuid: `op-${table}-${i}`,
              version_enregistrement: 1,
              cree_le: maintenant,
              modifie_le: maintenant,
              est_exemple: false,
              est_formation: formation,
              libelle: `Chantier ${i} — façade et peinture intérieure, quartier Poto-Poto`,
              nom_client: `Client ${i % 700}`,
              montant: (i % 400) * 500,
              notes: "Deux couches de peinture acrylique mate, enduit de lissage. ".repeat(3),
              indice_formation: formation ? 1 : 0,
            });
          }
          t.oncomplete = ok;
          t.onerror = () => ko(t.error);
        });
      }
    }
    idb.close();
    return tables.length;
  }, nombre);
}

// Both countings run raw on the same store: before = every record read (one getAll per table,
// filtered), after = a count on the flag's index.
async function comptages(page) {
  return page.evaluate(async () => {
    const idb = await new Promise((ok, ko) => {
      const r = indexedDB.open("zobrix_com_zobrix_zuzizir_ivedazez");
      r.onsuccess = () => ok(r.result);
      r.onerror = () => ko(r.error);
    });
    const tables = [...idb.objectStoreNames].filter((t) =>
      idb.transaction(t).objectStore(t).indexNames.contains("indice_formation"),
    );
    const attendre = (requete) =>
      new Promise((ok, ko) => {
        requete.onsuccess = () => ok(requete.result);
        requete.onerror = () => ko(requete.error);
      });
    const chrono = async (travail) => {
      const debut = performance.now();
      const resultat = await travail();
      return [performance.now() - debut, resultat];
    };
    const [avant, totalAvant] = await chrono(async () => {
      let n = 0;
      for (const t of tables) {
        const fiches = await attendre(idb.transaction(t).objectStore(t).getAll());
        n += fiches.filter((f) => f.est_formation !== true).length;
      }
      return n;
    });
    const [apres, totalApres] = await chrono(async () => {
      // As the store counts: every table's count asked at once, in one transaction.
      const transaction = idb.transaction(tables);
      const nombres = await Promise.all(
        tables.map((t) =>
          attendre(transaction.objectStore(t).index("indice_formation").count(IDBKeyRange.only(0))),
        ),
      );
      return nombres.reduce((a, b) => a + b, 0);
    });
    idb.close();
    return { avant, apres, memeResultat: totalAvant === totalApres, total: totalApres };
  });
}

const navigateur = await lancerChromium();
try {
  console.log(`Démarrage jusqu'à l'accueil, ${FICHES} fiches par module ; charge ${charge()}`);
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 900 } });
  await page.goto(adresse);
  await page.getByTestId("champ-pin").fill("123456");
  await page.getByTestId("bouton-creer-proprietaire").click();
  await page.getByTestId("accueil").waitFor({ timeout: 120_000 });

  const vide = await demarrages(page);
  const debut = performance.now();
  const tables = await remplir(page, FICHES);
  console.log(`  base remplie : ${tables} × ${FICHES} fiches en ${ms(performance.now() - debut)}`);
  const pleine = await demarrages(page);
  const c = await comptages(page);
  console.log(`  accueil, base vide (médiane de ${ESSAIS})      ${ms(vide)}`);
  console.log(`  accueil, ${FICHES} fiches par module          ${ms(pleine)}`);
  console.log(`  rapport plein / vide                       ×${(pleine / vide).toFixed(2)}`);
  console.log(
    `  comptage avant (toutes les fiches lues)     ${ms(c.avant)}\n` +
      `  comptage après (index du drapeau)           ${ms(c.apres)}  (×${(c.avant / c.apres).toFixed(0)} plus rapide ; ` +
      `${c.total} fiches réelles, mêmes comptes : ${c.memeResultat ? "oui" : "NON"})`,
  );
  console.log(`  charge en fin de banc ${charge()}`);
} finally {
  await navigateur.close();
  serveur.httpServer.close();
  rmSync(sortie, { recursive: true, force: true });
}
