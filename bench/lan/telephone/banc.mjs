/* global process, console, Buffer, performance, setTimeout, fetch, URL, indexedDB, sessionStorage, crypto, TextEncoder, Worker, Event */
// The collaborator's phone against the real host's LAN server (browser mode, loopback only),
// at NB_FICHES records per module table (10 000 by default). Prints figures, asserts nothing.
//
//   node bench/lan/telephone/banc.mjs        (after `make build`)
//   NB_FICHES=2000 DUREE_REPOS=30 ECHANTILLONS=5 node bench/lan/telephone/banc.mjs
//   AVANT=/tmp/zobrix-main node bench/lan/telephone/banc.mjs
//
// AVANT=<program>: another build of the host (e.g. main's, copied aside) measured in the same
// run for the first snapshot, owner → phone and the replay, printed beside this worktree's
// (the machine is shared: only same-run ratios compare). The owner's push after a change is
// the partial one (`maj_partielle_snapshot_wifi`) when the host knows it, else the full one.
//
// The bench plays the owner through the host's own commands (the snapshot push and the pull
// every 2 seconds), and the phone is Chromium with an Android user agent at 390×844.
import { spawn } from "node:child_process";
import { createHmac, pbkdf2Sync, randomBytes, webcrypto } from "node:crypto";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { buildSync } from "esbuild";
import { createSHA256, pbkdf2 as pbkdf2Wasm } from "hash-wasm";
import { pbkdf2 as pbkdf2Noble } from "@noble/hashes/pbkdf2";
import { sha256 } from "@noble/hashes/sha2";
import { lancerChromium } from "../../commun/chromium.mjs";

const RACINE = resolve(import.meta.dirname, "../../..");
const NB_FICHES = Number(process.env.NB_FICHES ?? 10000);
const DUREE_REPOS = Number(process.env.DUREE_REPOS ?? 60);
const ECHANTILLONS = Number(process.env.ECHANTILLONS ?? 5);
const NB_FILE = Number(process.env.NB_FILE ?? 500);
// SEULEMENT_PBKDF2=1: only the hashing figures (no snapshot, idle, latency or replay runs).
const SEULEMENT_PBKDF2 = process.env.SEULEMENT_PBKDF2 === "1";
const TABLES = [
  "chantiers_peinture",
  "baremes_peinture",
  "stocks_peintures",
  "clients_equipe",
  "caisse_peinture",
];
const UA_ANDROID =
  "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36";
const charge = () =>
  loadavg()
    .map((x) => x.toFixed(1))
    .join(" ");
const attendre = (ms) => new Promise((r) => setTimeout(r, ms));
const p95 = (valeurs) => {
  const tri = [...valeurs].sort((a, b) => a - b);
  return tri[Math.min(tri.length - 1, Math.ceil(0.95 * tri.length) - 1)];
};

function portLibre() {
  return new Promise((resoudre) => {
    const s = createServer();
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resoudre(port));
    });
  });
}

async function demarrerHote(binaire = join(RACINE, "build/zobrix")) {
  const dossier = mkdtempSync(join(tmpdir(), "zobrix-banc-telephone-"));
  const port = await portLibre();
  const processus = spawn(binaire, ["--navigateur", "--port", String(port)], {
    env: { ...process.env, USERPROFILE: dossier, LOCALAPPDATA: dossier, HOME: dossier },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let sortie = "";
  processus.stdout.on("data", (m) => (sortie += m));
  processus.stderr.on("data", (m) => (sortie += m));
  for (let i = 0; i < 200 && !/ZOBRIX_URL=/.test(sortie); i++) await attendre(100);
  const url = new URL(/ZOBRIX_URL=(\S+)/.exec(sortie)[1]);
  const jeton = url.hash.replace("#jeton=", "");
  const ipc = async (commande, args = {}) => {
    const r = await fetch(`${url.origin}/ipc/${commande}`, {
      method: "POST",
      headers: { "X-Zobrix-Jeton": jeton, "Content-Type": "application/json" },
      body: JSON.stringify(args),
    });
    const corps = await r.json();
    if (!corps.ok) throw new Error(`${commande} : ${corps.erreur}`, { cause: corps.erreur });
    return corps.resultat ? JSON.parse(corps.resultat) : null;
  };
  const arreter = () => {
    processus.kill("SIGKILL");
    rmSync(dossier, { recursive: true, force: true });
  };
  return { ipc, arreter };
}

function fiche(table, n) {
  const id = `${table}-${String(n).padStart(6, "0")}`;
  return {
    id,
    op_uuid: id,
    version_enregistrement: 1,
    cree_le: "2026-01-01T08:00:00.000Z",
    modifie_le: "2026-01-01T08:00:00.000Z",
    est_exemple: false,
    est_formation: false,
    numero_piece: `P-${n}`,
    date_operation: "12/03/2026",
    libelle_operation: `Façade immeuble lot ${n} — enduit, ponçage et deux couches`,
    client: `Client ${n % 700}`,
    montant_entree: (n * 1375) % 900000,
    montant_sortie: (n * 731) % 400000,
    statut: "En cours",
  };
}

function instantane(comptes, extra = []) {
  const tables = {};
  for (const table of TABLES) {
    tables[table] = Array.from({ length: NB_FICHES }, (_, n) => fiche(table, n));
  }
  tables.caisse_peinture.push(...extra);
  return {
    app_nom: "ZOBRIX Vududer Edaravir Oza",
    app_version: "1.0.1",
    identifiant_paquet: "com.zobrix.zuzizir_ivedazez",
    structure: { nomOrganisme: "Peintures Banc", devise: "FCFA" },
    comptes,
    invitations: [],
    tables,
    tombstones: [],
  };
}

/** Logs in as the phone would: a proof over the challenge when the host hands one. */
async function connecter(origine, identifiant, empreintePin) {
  const sel = await (await fetch(`${origine}/api/wifi/salt?identifiant=${identifiant}`)).json();
  const corps = { identifiant, code_invite: "", device_label: "Téléphone / Tablette Android" };
  if (sel.defi) {
    const preuve = createHmac("sha256", Buffer.from(empreintePin, "hex")).update(sel.defi);
    Object.assign(corps, {
      defi: sel.defi,
      preuve_pin_hex: preuve.digest("hex"),
      preuve_mdp_hex: "",
    });
  } else {
    Object.assign(corps, { pin_hash_hex: empreintePin, mot_de_passe_hash_hex: "" });
  }
  const r = await fetch(`${origine}/api/wifi/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(corps),
  });
  const reponse = await r.json();
  if (!reponse.token) throw new Error(`log-in refusé : ${JSON.stringify(reponse)}`);
  return reponse.token;
}

async function pbkdf2CoteNode() {
  const sel = randomBytes(16);
  const mesurer = async (fn) => {
    const t = performance.now();
    await fn();
    return performance.now() - t;
  };
  // The phones' own implementation, bundled from its source for Node.
  const sortie = join(mkdtempSync(join(tmpdir(), "zobrix-banc-pbkdf2-")), "pbkdf2.mjs");
  buildSync({
    entryPoints: [join(RACINE, "app/src/lan/secondaire/hachage/pbkdf2Specialise.ts")],
    bundle: true,
    format: "esm",
    platform: "node",
    outfile: sortie,
    logLevel: "silent",
  });
  const { pbkdf2Sha256Specialise } = await import(sortie);
  const subtil = await mesurer(async () => {
    const cle = await webcrypto.subtle.importKey("raw", Buffer.from("246810"), "PBKDF2", false, [
      "deriveBits",
    ]);
    await webcrypto.subtle.deriveBits(
      { name: "PBKDF2", hash: "SHA-256", salt: sel, iterations: 600000 },
      cle,
      256,
    );
  });
  const specialise = await mesurer(() =>
    pbkdf2Sha256Specialise(Buffer.from("246810"), sel, 600000),
  );
  const wasm = await mesurer(() =>
    pbkdf2Wasm({
      password: "246810",
      salt: sel,
      iterations: 600000,
      hashLength: 32,
      hashFunction: createSHA256(),
      outputType: "hex",
    }),
  );
  const noble = await mesurer(() => pbkdf2Noble(sha256, "246810", sel, { c: 600000, dkLen: 32 }));
  return { subtil, specialise, wasm, noble };
}

const ms = (v) => `${(v / 1000).toFixed(2)} s`;
const total = String(NB_FICHES * TABLES.length);

/** A host with the 50 000-record snapshot shared and a logged-in phone page (CPU slowed ×4). */
async function ouvrirTelephone(navigateur, binaire) {
  const hote = await demarrerHote(binaire);
  const sel = randomBytes(16).toString("hex");
  const empreintePin = pbkdf2Sync("123456", Buffer.from(sel, "hex"), 600000, 32, "sha256");
  const comptes = [
    {
      id: "c-awa",
      identifiant: "awa",
      nom_complet: "Awa Banc",
      role: "gestionnaire",
      actif: true,
      sel_hex: sel,
      pin_hash_hex: empreintePin.toString("hex"),
      mot_de_passe_hash_hex: "",
      premier_acces: false,
    },
  ];
  const portLan = await portLibre();
  const statut = await hote.ipc("demarrer_serveur_wifi", {
    port: portLan,
    snapshotJson: JSON.stringify(instantane(comptes)),
  });
  const origine = `http://127.0.0.1:${statut?.port ?? portLan}`;
  const jeton = await connecter(origine, "awa", empreintePin.toString("hex"));
  const contexte = await navigateur.newContext({
    userAgent: UA_ANDROID,
    viewport: { width: 390, height: 844 },
    isMobile: true,
    hasTouch: true,
  });
  await contexte.addInitScript((t) => {
    if (!sessionStorage.getItem("zobrix-wifi-secondary-token"))
      sessionStorage.setItem("zobrix-wifi-secondary-token", t);
  }, jeton);
  const page = await contexte.newPage();
  const cdp = await contexte.newCDPSession(page);
  const fermer = async () => {
    await contexte.close();
    hote.arreter();
  };
  return { hote, comptes, origine, contexte, page, cdp, fermer };
}

/** 1. First snapshot shown, CPU slowed four times. */
async function premierInstantane({ page, cdp, origine }) {
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const t = performance.now();
  await page.goto(`${origine}/`);
  await page
    .getByTestId("kpi-total-fiches")
    .filter({ hasText: total })
    .waitFor({ timeout: 300_000 });
  const duree = performance.now() - t;
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  return duree;
}

/** 2. Bytes moved by an idle phone (response headers and bodies as received). */
async function auRepos({ cdp }) {
  await cdp.send("Network.enable");
  let octets = 0;
  let requetes = 0;
  const compter = (e) => {
    octets += e.encodedDataLength;
    requetes++;
  };
  cdp.on("Network.loadingFinished", compter);
  await attendre(DUREE_REPOS * 1000);
  cdp.off("Network.loadingFinished", compter);
  return { parMinute: (octets * 60) / DUREE_REPOS, requetes };
}

/**
 * 3. Owner → phone: a record added on the owner's side shows on the phone. The owner pushes
 * only that record when the host takes partial pushes, else the whole snapshot.
 */
async function versTelephone({ hote, comptes, page }) {
  const ajouts = [];
  const valeurs = [];
  const poussees = [];
  let partiel = true;
  for (let k = 1; k <= ECHANTILLONS; k++) {
    const nouvelle = fiche("caisse_peinture", NB_FICHES + k);
    ajouts.push(nouvelle);
    const attendu = String(NB_FICHES * TABLES.length + k);
    const t = performance.now();
    let texte = "";
    if (partiel) {
      try {
        await hote.ipc("maj_partielle_snapshot_wifi", {
          changementsJson: JSON.stringify({ tables: { caisse_peinture: [nouvelle] } }),
        });
      } catch (e) {
        if (!/Commande inconnue/.test(String(e.cause))) throw e;
        partiel = false;
      }
    }
    if (!partiel) texte = JSON.stringify(instantane(comptes, ajouts));
    const t1 = performance.now();
    if (!partiel) await hote.ipc("maj_snapshot_wifi", { snapshotJson: texte });
    poussees.push([t1 - t, performance.now() - t1]);
    await page
      .getByTestId("kpi-total-fiches")
      .filter({ hasText: attendu })
      .waitFor({ timeout: 120_000 });
    valeurs.push(performance.now() - t);
  }
  return { valeurs, poussees, partiel };
}

/** 4. Phone → owner: a record saved in the form reaches the owner's pull (every 2 s). */
async function versMaitre({ hote, page }) {
  const valeurs = [];
  await page.getByTestId("acces-module5").dispatchEvent("click");
  for (let k = 1; k <= ECHANTILLONS; k++) {
    const motif = `Banc latence ${k} ${Date.now()}`;
    await page.getByTestId("ajouter-module5").click();
    await page.getByLabel(/^Motif & chantier/).fill(motif);
    await page.getByLabel(/^Entrée caisse/).fill("1000");
    await page.getByLabel(/^Sortie \/ Dépense/).fill("0");
    await page.locator("select").evaluateAll((listes) => {
      for (const l of listes)
        if (!l.value && l.options.length > 1) {
          l.value = l.options[1].value;
          l.dispatchEvent(new Event("change", { bubbles: true }));
        }
    });
    const t = performance.now();
    await page.getByTestId("bouton-enregistrer").click();
    let recu = false;
    for (let essai = 0; essai < 60 && !recu; essai++) {
      const tire = await hote.ipc("tirer_mutations_wifi", {});
      recu = (tire.mutations ?? []).some((m) => m.record?.libelle_operation === motif);
      if (!recu) await attendre(2000);
    }
    valeurs.push(recu ? performance.now() - t : NaN);
    await page.getByTestId("message-info-module").waitFor();
  }
  return valeurs;
}

/** 5. Replay of NB_FILE changes waiting in the phone's queue. */
async function rejeu({ page }) {
  await page.evaluate(
    async ({ n }) => {
      const base = await new Promise((ok, ko) => {
        const r = indexedDB.open("zobrix-wifi-offline-queue");
        r.onsuccess = () => ok(r.result);
        r.onerror = () => ko(r.error);
      });
      const tx = base.transaction("operations", "readwrite");
      const table = tx.objectStore("operations");
      for (let i = 0; i < n; i++) {
        const op = `00000000-0000-4000-8000-${String(i).padStart(12, "0")}`;
        table.add({
          op_uuid: op,
          compte_id: "c-awa",
          identifiant: "awa",
          operation: {
            op_uuid: op,
            type: "upsert",
            table: "caisse_peinture",
            record: { id: `file-${i}`, libelle_operation: `Hors ligne ${i}`, montant_entree: i },
            cree_le: new Date().toISOString(),
          },
        });
      }
      await new Promise((ok) => (tx.oncomplete = ok));
      base.close();
    },
    { n: NB_FILE },
  );
  await page.reload();
  await page.getByTestId("compteur-brouillons-wifi").waitFor({ timeout: 120_000 });
  const t = performance.now();
  await page
    .getByTestId("compteur-brouillons-wifi")
    .waitFor({ state: "detached", timeout: 300_000 });
  return performance.now() - t;
}

/**
 * 6. First-access hashing: crypto.subtle and the phones' worker side by side in the page,
 * with the longest pause of the page's own thread while the worker runs.
 */
async function hachageDansLaPage({ contexte, origine }) {
  const travailleur = readdirSync(join(RACINE, "dist/assets")).find((f) =>
    f.startsWith("travailleurEmpreinte"),
  );
  const page2 = await contexte.newPage();
  await page2.goto(`${origine}/rejoindre-equipe`);
  return page2.evaluate(async (fichier) => {
    const sel = new Uint8Array(16);
    let t = performance.now();
    const cle = await crypto.subtle.importKey(
      "raw",
      new TextEncoder().encode("246810"),
      "PBKDF2",
      false,
      ["deriveBits"],
    );
    await crypto.subtle.deriveBits(
      { name: "PBKDF2", hash: "SHA-256", salt: sel, iterations: 600000 },
      cle,
      256,
    );
    const subtil = performance.now() - t;
    // Longest gap between timer ticks of the page's own thread over `duree` ms, optionally
    // while `travail` runs: the same measure without it is the machine's own noise.
    const plusLongGel = async (duree, travail) => {
      let gel = 0;
      let dernier = performance.now();
      let actif = true;
      const battre = () => {
        const n = performance.now();
        gel = Math.max(gel, n - dernier);
        dernier = n;
        if (actif) setTimeout(battre, 0);
      };
      battre();
      const debut = performance.now();
      if (travail) await travail();
      else await new Promise((ok) => setTimeout(ok, duree));
      actif = false;
      return { gel, duree: performance.now() - debut };
    };
    const w = new Worker(`/assets/${fichier}`, { type: "module" });
    const avecTravail = await plusLongGel(
      0,
      () =>
        new Promise((ok) => {
          w.onmessage = ok;
          w.postMessage({ secret: "246810", selHex: "00".repeat(16), iterations: 600000 });
        }),
    );
    w.terminate();
    const travail = avecTravail.duree;
    const gel = avecTravail.gel;
    const temoin = (await plusLongGel(travail)).gel;
    return { subtil, travail, gel, temoin };
  }, travailleur);
}

/** The three figures measured for both builds when AVANT is given. */
async function mesuresComparees(navigateur, binaire, etiquette) {
  const t = await ouvrirTelephone(navigateur, binaire);
  try {
    const premier = await premierInstantane(t);
    console.log(`[${etiquette}] premier instantané affiché (CPU ×4) : ${ms(premier)}`);
    const vers = await versTelephone(t);
    console.log(
      `[${etiquette}] maître → téléphone (envoi ${vers.partiel ? "partiel" : "complet"}) : p95 ${ms(p95(vers.valeurs))} (${vers.valeurs.map(ms).join(", ")})`,
    );
    const duree = await rejeu(t);
    console.log(`[${etiquette}] rejeu de ${NB_FILE} opérations en file : ${ms(duree)}`);
    return { premier, vers: p95(vers.valeurs), rejeu: duree };
  } finally {
    await t.fermer();
  }
}

async function principal() {
  console.log(
    `# Téléphone collaborateur — ${NB_FICHES} fiches × ${TABLES.length} tables, charge ${charge()}`,
  );
  const navigateur = await lancerChromium();
  try {
    if (process.env.AVANT && !SEULEMENT_PBKDF2) {
      const avant = await mesuresComparees(navigateur, resolve(process.env.AVANT), "avant");
      console.log(`charge : ${charge()}`);
      const ici = await mesuresComparees(navigateur, undefined, "ici");
      const ratio = (cle) => `${(avant[cle] / ici[cle]).toFixed(1)}×`;
      console.log(
        `avant / ici : premier instantané ${ratio("premier")}, maître → téléphone ${ratio("vers")}, rejeu ${ratio("rejeu")} ; charge en fin : ${charge()}`,
      );
      return;
    }
    const t = await ouvrirTelephone(navigateur);
    try {
      if (!SEULEMENT_PBKDF2) {
        console.log(`premier instantané affiché (CPU ×4) : ${ms(await premierInstantane(t))}`);
        const repos = await auRepos(t);
        console.log(
          `téléphone au repos : ${(repos.parMinute / 1024).toFixed(1)} Ko/min (${repos.requetes} requêtes en ${DUREE_REPOS} s)`,
        );
        const vers = await versTelephone(t);
        const maitre = await versMaitre(t);
        const detail = vers.partiel
          ? "envoi partiel"
          : `envoi complet ; dont texte de l'instantané ${vers.poussees.map(([a]) => ms(a)).join(", ")} et maj_snapshot_wifi ${vers.poussees.map(([, b]) => ms(b)).join(", ")}`;
        console.log(
          `maître → téléphone : p95 ${ms(p95(vers.valeurs))} (${vers.valeurs.map(ms).join(", ")}) ; ${detail}`,
        );
        console.log(`téléphone → maître : p95 ${ms(p95(maitre))} (${maitre.map(ms).join(", ")})`);
        console.log(`rejeu de ${NB_FILE} opérations en file : ${ms(await rejeu(t))}`);
      }
      const figures = await hachageDansLaPage(t);
      console.log(
        `PBKDF2 600 000 dans la page : crypto.subtle ${ms(figures.subtil)}, travailleur des téléphones ${ms(figures.travail)} (×${(figures.travail / figures.subtil).toFixed(1)}), plus long gel de la page ${figures.gel.toFixed(0)} ms (témoin sans travail, même durée : ${figures.temoin.toFixed(0)} ms)`,
      );
    } finally {
      await t.fermer();
    }
    const node = await pbkdf2CoteNode();
    console.log(
      `PBKDF2 600 000 sous Node : crypto.subtle ${ms(node.subtil)}, spécialisé ${ms(node.specialise)} (×${(node.specialise / node.subtil).toFixed(1)}), hash-wasm ${ms(node.wasm)} (×${(node.wasm / node.subtil).toFixed(1)}), @noble/hashes ${ms(node.noble)} (×${(node.noble / node.subtil).toFixed(1)})`,
    );
    console.log(`charge en fin : ${charge()}`);
  } finally {
    await navigateur.close();
  }
}

await principal();
