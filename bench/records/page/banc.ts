// Benchmark page run in Chromium by ../banc.mjs: measures the records engine
// in a real IndexedDB. Prints nothing itself; returns figures to the runner.
import Dexie from "dexie";
import { pbkdf2 } from "@noble/hashes/pbkdf2";
import { sha256 } from "@noble/hashes/sha2";
import { bytesToHex } from "@noble/hashes/utils";
import { nouvelUuid } from "../../../app/src/commun/aleatoire";
import { appliquerCalculs, CatalogueModules } from "../../../app/src/records/catalogue";
import { verifierJournal } from "../../../app/src/records/journal";
import {
  creerVerificationChaine,
  empreinteEntree,
  GENESE_JOURNAL,
  texteChaine,
  verifierChaine,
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

  // Best of three: the machine may be shared, the minimum is the steadiest figure.
  const meilleurs = { verification: Infinity, lecture: Infinity, empreintes: Infinity };
  for (let essai = 0; essai < 3; essai++) {
    const [dureeVerification, resultat] = await chrono(() => verifierJournal());
    if (!resultat.ok || !resultat.intact || resultat.total !== nombre)
      throw new Error("journal du banc non intact");
    const [dureeLecture, lues] = await chrono(() => base.journal.orderBy("horodatage").toArray());
    const [dureeEmpreintes] = await chrono(() => verifierChaine(lues));
    meilleurs.verification = Math.min(meilleurs.verification, dureeVerification);
    meilleurs.lecture = Math.min(meilleurs.lecture, dureeLecture);
    meilleurs.empreintes = Math.min(meilleurs.empreintes, dureeEmpreintes);
  }
  for (const taille of [1000, 5000, 20000, nombre]) {
    let meilleur = Infinity;
    for (let essai = 0; essai < 2; essai++) {
      const examiner = creerVerificationChaine();
      const [duree] = await chrono(() =>
        parcourirJournal(base.backendDB(), (lot) => examiner(lot) === undefined, taille),
      );
      meilleur = Math.min(meilleur, duree);
    }
    f[`  lots de ${taille} : lecture + empreintes, meilleur de 2 (ms)`] = Math.round(meilleur);
  }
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
  f[`verifierJournal sur ${nombre} entrées, meilleur de 3 (ms)`] = Math.round(
    meilleurs.verification,
  );
  f["  à comparer : lecture d'un bloc (Dexie toArray) (ms)"] = Math.round(meilleurs.lecture);
  f["  à comparer : puis empreintes SHA-256 seules (ms)"] = Math.round(meilleurs.empreintes);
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
