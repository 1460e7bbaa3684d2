// Benchmark page run in Chromium by ../banc.mjs: measures the records engine
// in a real IndexedDB. Prints nothing itself; returns figures to the runner.
import Dexie from "dexie";
import { pbkdf2 } from "@noble/hashes/pbkdf2";
import { sha256 } from "@noble/hashes/sha2";
import { bytesToHex } from "@noble/hashes/utils";
import { nouvelUuid } from "../../../app/src/commun/aleatoire";
import { appliquerCalculs, CatalogueModules } from "../../../app/src/records/catalogue";
import { verifierJournal } from "../../../app/src/records/journal";
import { sha256Hex } from "../../../app/src/commun/sha256";
import {
  empreinteEntree,
  GENESE_JOURNAL,
  texteChaine,
} from "../../../app/src/records/journal/chaine";
import { parcourirJournal } from "../../../app/src/records/journal/lectureParLots";
import type { EntreeJournal } from "../../../app/src/records/journal";
import type { DurabiliteEcriture } from "../../../app/src/records/store/base";
import {
  BaseLocale,
  compterFichesReelles,
  enregistrerFiche,
  lireFiches,
  utiliserBase,
} from "../../../app/src/records/store";

export interface OptionsBanc {
  sauvegardes: number;
  entreesJournal: number;
  fichesParModule: number;
  iterationsPbkdf2: number;
  debogageDexie: boolean;
}

type Figures = Record<string, number | string>;

const chrono = async <T>(travail: () => Promise<T> | T): Promise<[number, T]> => {
  const debut = performance.now();
  const resultat = await travail();
  return [performance.now() - debut, resultat];
};

async function nouvelleBase(durabilite: DurabiliteEcriture = "strict"): Promise<BaseLocale> {
  const base = new BaseLocale(`banc-${nouvelUuid()}`, durabilite);
  await base.open();
  utiliserBase(base);
  return base;
}

function ficheExemple(i: number): Record<string, unknown> {
  const module = CatalogueModules[0];
  return appliquerCalculs(module, { ...module.exemples[i % 3], numero_chantier: `BANC-${i}` });
}

/** Saves one by one into a fresh store of that durability; returns the time taken (ms). */
async function sauvegardesUneAUne(nombre: number, durabilite: DurabiliteEcriture) {
  const base = await nouvelleBase(durabilite);
  const [duree] = await chrono(async () => {
    for (let i = 0; i < nombre; i++) {
      const r = await enregistrerFiche("chantiers_peinture", ficheExemple(i), "banc");
      if (!r.ok) throw new Error(r.message);
    }
  });
  const controle = await verifierJournal();
  if (!controle.ok || !controle.intact || controle.total !== nombre)
    throw new Error("journal des sauvegardes non intact");
  return { base, duree };
}

async function bancSauvegardes(nombre: number, f: Figures): Promise<void> {
  // Strict (what the application asks) against relaxed (the browser's default), in four
  // interleaved quarters so that a busy moment of the shared machine weighs on both.
  const durees: Record<DurabiliteEcriture, number> = { strict: 0, relaxed: 0 };
  const quart = Math.max(1, Math.floor(nombre / 4));
  const ordre: DurabiliteEcriture[] = ["strict", "relaxed", "relaxed", "strict"];
  for (const durabilite of ordre) {
    const { base, duree } = await sauvegardesUneAUne(quart, durabilite);
    durees[durabilite] += duree;
    base.close();
  }
  const parSeconde = (d: DurabiliteEcriture) => Math.round(((2 * quart) / durees[d]) * 1000);
  f["enregistrerFiche, une à une, durabilité strict (fiches/s)"] = parSeconde("strict");
  f["  même chose en durabilité relaxed (fiches/s)"] = parSeconde("relaxed");
  f["  strict / relaxed (temps)"] = (durees.strict / durees.relaxed).toFixed(2);
  const base = await nouvelleBase("strict");

  // Same records, raw IndexedDB: one transaction, all puts queued at once.
  const fiches = Array.from({ length: nombre }, (_, i) => ({
    ...ficheExemple(i),
    id: nouvelUuid(),
  }));
  const idb = base.backendDB();
  const [dureeBrute] = await chrono(
    () =>
      new Promise<void>((resoudre, rejeter) => {
        const tx = idb.transaction("chantiers_peinture", "readwrite", { durability: "strict" });
        const magasin = tx.objectStore("chantiers_peinture");
        for (const fiche of fiches) magasin.put(fiche);
        tx.oncomplete = () => resoudre();
        tx.onerror = () => rejeter(tx.error);
      }),
  );
  f["puts IndexedDB bruts groupés, strict (fiches/s)"] = Math.round((nombre / dureeBrute) * 1000);
  base.close();
}

/** Runs `travail` while a timer ticks on the page's thread; the longest gap between ticks is the longest freeze. */
async function avecPlusLonguePause<T>(travail: () => Promise<T>): Promise<[number, T, number]> {
  let fini = false;
  let dernier = performance.now();
  let pause = 0;
  const canal = new MessageChannel();
  canal.port1.onmessage = () => {
    const maintenant = performance.now();
    pause = Math.max(pause, maintenant - dernier);
    dernier = maintenant;
    if (!fini) setTimeout(() => canal.port2.postMessage(0), 0);
  };
  canal.port2.postMessage(0);
  const debut = performance.now();
  const resultat = await travail();
  const duree = performance.now() - debut;
  fini = true;
  pause = Math.max(pause, performance.now() - dernier);
  canal.port1.close();
  return [duree, resultat, pause];
}

/** The check as it was: one pass on the page's thread, lots of 20 000, @noble/hashes SHA-256. */
async function verificationPrecedente(idb: IDBDatabase) {
  const encodeur = new TextEncoder();
  let attendu = GENESE_JOURNAL;
  let position = 0;
  let anomalieIndex: number | undefined;
  const total = await parcourirJournal(idb, (lot) => {
    for (const e of lot) {
      const empreinte = bytesToHex(sha256(encodeur.encode(texteChaine(e))));
      if (e.hash_precedent !== attendu || empreinte !== e.hash_courant) {
        anomalieIndex = position;
        return false;
      }
      attendu = e.hash_courant;
      position += 1;
    }
    return true;
  });
  return anomalieIndex === undefined
    ? { ok: true, intact: true, total }
    : { ok: true, intact: false, total, anomalieIndex };
}

async function bancJournal(nombre: number, f: Figures): Promise<void> {
  const base = await nouvelleBase();
  const debutMs = Date.parse("2026-01-01T00:00:00.000Z");
  let precedent = GENESE_JOURNAL;
  const [dureeConstruction, entrees] = await chrono(() => {
    const liste: EntreeJournal[] = [];
    for (let i = 0; i < nombre; i++) {
      const champs = {
        hash_precedent: precedent,
        horodatage: new Date(debutMs + i * 37).toISOString(),
        utilisateur: "gerant1",
        action: i % 2 ? "MODIFICATION" : "CREATION",
        cible: `chantiers_peinture:${nouvelUuid()}`,
        details: `version=${(i % 9) + 1}`,
      };
      const entree = { id: nouvelUuid(), ...champs, hash_courant: empreinteEntree(champs) };
      liste.push(entree);
      precedent = entree.hash_courant;
    }
    return liste;
  });
  f[`construction de ${nombre} entrées chaînées (ms)`] = Math.round(dureeConstruction);
  for (let i = 0; i < entrees.length; i += 10000)
    await base.journal.bulkAdd(entrees.slice(i, i + 10000));

  // Before and after on the same store, interleaved, best of three (the machine is shared):
  // before = one pass on the page's thread with @noble/hashes; after = verifierJournal.
  const idb = base.backendDB();
  const meilleurs = { avant: Infinity, apres: Infinity, pauseAvant: 0, pauseApres: 0 };
  for (let essai = 0; essai < 3; essai++) {
    const [dureeAvant, avant, pauseAvant] = await avecPlusLonguePause(() =>
      verificationPrecedente(idb),
    );
    const [dureeApres, apres, pauseApres] = await avecPlusLonguePause(() => verifierJournal());
    if (!apres.ok || !apres.intact || apres.total !== nombre || !avant.intact)
      throw new Error("journal du banc non intact");
    if (dureeAvant < meilleurs.avant)
      [meilleurs.avant, meilleurs.pauseAvant] = [dureeAvant, pauseAvant];
    if (dureeApres < meilleurs.apres)
      [meilleurs.apres, meilleurs.pauseApres] = [dureeApres, pauseApres];
  }
  f[`vérification de ${nombre} entrées, AVANT (fil de la page, noble), meilleur de 3 (ms)`] =
    Math.round(meilleurs.avant);
  f["  plus longue pause du fil de la page pendant AVANT (ms)"] = Math.round(meilleurs.pauseAvant);
  f[`vérification de ${nombre} entrées, APRÈS (verifierJournal), meilleur de 3 (ms)`] = Math.round(
    meilleurs.apres,
  );
  f["  plus longue pause du fil de la page pendant APRÈS (ms)"] = Math.round(meilleurs.pauseApres);
  f["  rapport avant / après"] = (meilleurs.avant / meilleurs.apres).toFixed(2);

  // Same verdict and position on a damaged journal (one entry's details changed).
  const abimee = entrees[Math.floor(nombre * 0.777)];
  await base.journal.put({ ...abimee, details: `${abimee.details} ` });
  const avantAbime = await verificationPrecedente(idb);
  const apresAbime = await verifierJournal();
  f["  journal abîmé : même verdict et même position"] =
    apresAbime.ok &&
    apresAbime.intact === avantAbime.intact &&
    apresAbime.anomalieIndex === avantAbime.anomalieIndex &&
    apresAbime.total === avantAbime.total
      ? `oui (position ${apresAbime.anomalieIndex})`
      : `NON (${JSON.stringify(avantAbime)} / ${JSON.stringify(apresAbime)})`;
  await base.journal.put(abimee);

  // Reading alone, nothing hashed: in index order (what the check reads) and in
  // primary key order (a plain scan of the object store), lots of 20 000.
  const lireParLots = (source: "index" | "magasin") =>
    new Promise<number>((resoudre, rejeter) => {
      const transaction = idb.transaction("journal", "readonly");
      const magasin = transaction.objectStore("journal");
      const cible = source === "index" ? magasin.index("horodatage") : magasin;
      let lus = 0;
      const lire = (apres?: IDBValidKey) => {
        const r = cible.getAll(
          apres === undefined ? null : IDBKeyRange.lowerBound(apres, true),
          20000,
        );
        r.onsuccess = () => {
          const lot = r.result as EntreeJournal[];
          lus += lot.length;
          if (lot.length === 20000)
            lire(source === "index" ? lot[lot.length - 1].horodatage : lot[lot.length - 1].id);
        };
      };
      transaction.oncomplete = () => resoudre(lus);
      transaction.onerror = () => rejeter(transaction.error);
      lire();
    });
  for (const source of ["index", "magasin"] as const) {
    let meilleur = Infinity;
    for (let essai = 0; essai < 3; essai++) {
      const [duree, lus] = await chrono(() => lireParLots(source));
      if (lus !== nombre) throw new Error(`lecture ${source} : ${lus} entrées`);
      meilleur = Math.min(meilleur, duree);
    }
    f[
      `  lecture seule, ${source === "index" ? "ordre de l'index horodatage" : "ordre des clés (magasin)"}, meilleur de 3 (ms)`
    ] = Math.round(meilleur);
  }

  // The fingerprints alone on the page's thread, on the same texts.
  const textes = entrees.map((e) => texteChaine(e));
  const encodeur = new TextEncoder();
  const [dureeNoble, empreintesNoble] = await chrono(() =>
    textes.map((t) => bytesToHex(sha256(encodeur.encode(t)))),
  );
  const [dureeRapide, empreintesRapides] = await chrono(() => textes.map((t) => sha256Hex(t)));
  f[`  SHA-256 seul, ${nombre} textes, @noble/hashes (ms)`] = Math.round(dureeNoble);
  f[`  SHA-256 seul, ${nombre} textes, sha256Hex (ms)`] = Math.round(dureeRapide);
  f["  mêmes empreintes"] = empreintesRapides.every((e, i) => e === empreintesNoble[i])
    ? "oui"
    : "NON";
  if (crypto.subtle) {
    const lues = await base.journal.orderBy("horodatage").toArray();
    const encodeur = new TextEncoder();
    const [dureeSubtle] = await chrono(async () => {
      for (let i = 0; i < lues.length; i += 5000) {
        await Promise.all(
          lues
            .slice(i, i + 5000)
            .map((e) => crypto.subtle.digest("SHA-256", encodeur.encode(texteChaine(e)))),
        );
      }
    });
    f["  à comparer : empreintes par crypto.subtle.digest, lots de 5000 (ms)"] =
      Math.round(dureeSubtle);
  }
  base.close();
}

async function bancLecture(parModule: number, f: Figures): Promise<void> {
  const base = await nouvelleBase();
  for (const module of CatalogueModules) {
    const fiches = Array.from({ length: parModule }, (_, i) => ({
      ...appliquerCalculs(module, module.exemples[i % 3]),
      id: nouvelUuid(),
      op_uuid: nouvelUuid(),
      version_enregistrement: 1,
      cree_le: new Date().toISOString(),
      modifie_le: new Date().toISOString(),
      est_exemple: false,
      est_formation: i % 50 === 0,
    }));
    await base.tableModule(module.table).bulkAdd(fiches);
  }
  const [dureeComptes] = await chrono(() => compterFichesReelles());
  const [dureeCurseur] = await chrono(async () => {
    for (const module of CatalogueModules) {
      await base
        .tableModule(module.table)
        .filter((fiche) => fiche.est_formation !== true)
        .count();
    }
  });
  const [dureeLecture] = await chrono(async () => {
    for (const module of CatalogueModules) await lireFiches(module.table);
  });
  f[`compterFichesReelles, ${parModule} fiches × 5 modules (ms)`] = Math.round(dureeComptes);
  f["  même comptage par curseur filtrant (ms)"] = Math.round(dureeCurseur);
  f[`lireFiches des 5 tables de ${parModule} fiches (ms)`] = Math.round(dureeLecture);
  base.close();
}

async function bancPbkdf2(iterations: number, f: Figures): Promise<void> {
  const sel = crypto.getRandomValues(new Uint8Array(16));
  const secret = new TextEncoder().encode("123456");
  const [dureeNoble, octetsNoble] = await chrono(() =>
    pbkdf2(sha256, secret, sel, { c: iterations, dkLen: 32 }),
  );
  f[`PBKDF2-SHA-256 ${iterations} avec @noble/hashes (ms)`] = Math.round(dureeNoble);
  if (crypto.subtle) {
    const cle = await crypto.subtle.importKey("raw", secret, "PBKDF2", false, ["deriveBits"]);
    const [dureeSubtle, bits] = await chrono(() =>
      crypto.subtle.deriveBits(
        { name: "PBKDF2", hash: "SHA-256", salt: sel, iterations },
        cle,
        256,
      ),
    );
    f[`PBKDF2-SHA-256 ${iterations} avec crypto.subtle (ms)`] = Math.round(dureeSubtle);
    f["mêmes octets subtle / noble"] =
      bytesToHex(new Uint8Array(bits)) === bytesToHex(octetsNoble) ? "oui" : "NON";
  } else {
    f[`PBKDF2-SHA-256 ${iterations} avec crypto.subtle (ms)`] = "indisponible";
  }
}

async function lancerBanc(options: OptionsBanc): Promise<Figures> {
  Dexie.debug = options.debogageDexie;
  const f: Figures = { "Dexie.debug": String(Dexie.debug) };
  if (options.sauvegardes > 0) await bancSauvegardes(options.sauvegardes, f);
  if (options.entreesJournal > 0) await bancJournal(options.entreesJournal, f);
  if (options.fichesParModule > 0) await bancLecture(options.fichesParModule, f);
  if (options.iterationsPbkdf2 > 0) await bancPbkdf2(options.iterationsPbkdf2, f);
  return f;
}

declare global {
  interface Window {
    lancerBanc: typeof lancerBanc;
    debogageDexieParDefaut: boolean;
  }
}
window.debogageDexieParDefaut = Dexie.debug === true;
window.lancerBanc = lancerBanc;
