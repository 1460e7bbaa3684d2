// CSV bench page, driven by lancer.mjs in Chromium. Measures export and import
// of N module-1 records beside a raw bulk IndexedDB write of the same records
// (the floor), the longest main-thread task of each (a freeze), and, through the
// module screen, an import by the file input followed by search keystrokes.
import { render } from "preact";
import { nouvelUuid } from "../../app/src/commun/aleatoire";
import { remplacerSourcesHote } from "../../app/src/documents/hote/detectionHote";
import { trouverModule, type ValeursFiche } from "../../app/src/records/catalogue";
import { texteCsv } from "../../app/src/records/csv";
import { BaseLocale, genererExemples, utiliserBase } from "../../app/src/records/store";
import { EcranModule } from "../../app/src/modules/ecran/EcranModule";
import "../../app/src/styles.css";
import "../../app/src/shell/preferences/theme.css";
import { exporterCsv } from "../../app/src/modules/csv/exportCsv";
import { importerCsv, type EtapeImport } from "../../app/src/modules/csv/importCsv";
import { genererFiches } from "../module/donnees";

const module = trouverModule("module1")!;

/** Records as the list holds them; one in ten has a value that must be quoted. */
function fichesBanc(nombre: number): ValeursFiche[] {
  return genererFiches(module, nombre).map((f, i) =>
    i % 10 === 0 ? { ...f, observations: `${String(f.observations)} ; reprise "angle"` } : f,
  );
}

/** Durations of the main-thread tasks over 50 ms between start and stop. */
function suivreTachesLongues(): () => Promise<number[]> {
  const durees: number[] = [];
  const depart = performance.now();
  const noter = (e: PerformanceEntry) => {
    if (e.startTime < depart) return; // the bench's own set-up
    durees.push(e.duration);
    detailTaches.push(`${Math.round(e.startTime - depart)}+${Math.round(e.duration)}`);
  };
  const observateur = new PerformanceObserver((liste) => liste.getEntries().forEach(noter));
  observateur.observe({ type: "longtask", buffered: false });
  return async () => {
    // A task is reported once it has ended: let the last one end first.
    await new Promise((fin) => setTimeout(fin, 100));
    observateur.takeRecords().forEach(noter);
    observateur.disconnect();
    return durees;
  };
}

/** Start+duration of every long task seen, for reading where time goes (DETAIL=1). */
const detailTaches: string[] = [];

const maximum = (valeurs: number[]) => (valeurs.length ? Math.max(...valeurs) : 0);

async function nouvelleBase(): Promise<BaseLocale> {
  const base = new BaseLocale(`zobrix-banc-csv-${nouvelUuid()}`);
  await base.open();
  utiliserBase(base);
  return base;
}

async function ecritureBrute(base: BaseLocale, fiches: ValeursFiche[]): Promise<number> {
  const stockees = fiches.map((f) => ({ ...f, id: nouvelUuid(), op_uuid: nouvelUuid() }));
  const idb = base.backendDB();
  const debut = performance.now();
  await new Promise<void>((resoudre, rejeter) => {
    // The same durability as the store's own writes: a fair floor.
    const tx = idb.transaction(module.table, "readwrite", { durability: "strict" });
    const magasin = tx.objectStore(module.table);
    for (const fiche of stockees) magasin.put(fiche);
    tx.oncomplete = () => resoudre();
    tx.onerror = () => rejeter(tx.error);
  });
  return performance.now() - debut;
}

/** Export, floor and import of `nombre` records, without the screen. */
async function moteur(nombre: number): Promise<Record<string, number>> {
  const fiches = fichesBanc(nombre);
  let debut = performance.now();
  const texte = texteCsv(module, fiches);
  const texteMs = performance.now() - debut;
  let arreter = suivreTachesLongues();
  // The whole export up to the host: lines in slices, UTF-8, base64 messages of the
  // piece-wise save, handed to a desktop host that only counts them.
  let messagesHote = 0;
  const restaurerHote = remplacerSourcesHote({
    invoquerBureau: () => async (_commande: string, args?: Record<string, unknown>) => {
      messagesHote += 1;
      return args?.dernier ? "/banc/export.csv" : null;
    },
    pluginMobile: () => null,
  });
  debut = performance.now();
  const messageExport = await exporterCsv(module, fiches);
  const exportMs = performance.now() - debut;
  restaurerHote();
  const exportTacheMax = maximum(await arreter());
  if (!messageExport.startsWith(`${nombre} ligne(s) CSV exportée(s).`))
    throw new Error(`export : ${messageExport}`);

  const basePlancher = await nouvelleBase();
  const plancherMs = await ecritureBrute(basePlancher, fiches);
  basePlancher.close();
  await basePlancher.delete();

  const base = await nouvelleBase();
  const etapes: Partial<Record<EtapeImport, number>> = {};
  arreter = suivreTachesLongues();
  debut = performance.now();
  const issue = await importerCsv(module, new Blob([texte]), {
    source: { modeFormation: false, utilisateur: "banc" },
    peutEcrire: true,
    devise: "FCFA",
    surProgression: (etape) => {
      if (etapes[etape] === undefined)
        detailTaches.push(`[${etape}@${Math.round(performance.now() - debut)}]`);
      etapes[etape] ??= performance.now() - debut;
    },
  });
  const importMs = performance.now() - debut;
  const importTacheMax = maximum(await arreter());
  const stockees = await base.tableModule(module.table).count();
  const journal = await base.journal.count();
  base.close();
  await base.delete();
  if (issue.importees !== nombre || stockees !== nombre || journal !== nombre)
    throw new Error(`import incomplet : ${issue.message}`);
  return {
    octets: new Blob([texte]).size,
    messagesHote,
    texteMs,
    exportMs,
    exportTacheMax,
    plancherMs,
    importMs,
    verificationMs: (etapes.enregistrement ?? importMs) - (etapes.verification ?? 0),
    enregistrementMs: importMs - (etapes.enregistrement ?? importMs),
    importTacheMax,
    detail: detailTaches.join(" ") as unknown as number,
  };
}

const quantile = (valeurs: number[], q: number) => {
  const triees = [...valeurs].sort((a, b) => a - b);
  return triees[Math.min(triees.length - 1, Math.floor(q * triees.length))];
};
const attendreRendu = () => new Promise<void>((fin) => setTimeout(fin, 0));
const message = () =>
  document.querySelector('[data-testid="message-info-module"] span')?.textContent ?? "";

/** The module screen alone on a fresh store holding the three examples. */
async function ouvrirEcran(): Promise<void> {
  await nouvelleBase();
  await genererExemples("proprietaire");
  render(
    <EcranModule
      config={module}
      role="proprietaire"
      structure={{ nomOrganisme: "Peintures du Pool" }}
    />,
    document.getElementById("root")!,
  );
  while (!document.querySelector(`[data-testid="csv-import-${module.id}"]`)) await attendreRendu();
}

/** Puts a file into the screen's hidden file input, as the file chooser does. */
function choisirFichier(texte: string): void {
  const entree = document.querySelector<HTMLInputElement>(
    `[data-testid="csv-fichier-${module.id}"]`,
  )!;
  const transfert = new DataTransfer();
  transfert.items.add(new File([texte], "import.csv", { type: "text/csv" }));
  entree.files = transfert.files;
  entree.dispatchEvent(new Event("change", { bubbles: true }));
}

/** Import of `nombre` rows through the screen, then search keystrokes on the full list. */
async function ecran(nombre: number): Promise<Record<string, number | string>> {
  await ouvrirEcran();
  const texte = texteCsv(module, fichesBanc(nombre));
  // Main-thread stalls seen from the page: the gap between two animation frames.
  let progressionVue = 0;
  let ecartMax = 0;
  let suivi = true;
  let precedente = performance.now();
  const image = (t: number) => {
    ecartMax = Math.max(ecartMax, t - precedente);
    precedente = t;
    if (!progressionVue && document.querySelector(`[data-testid="progression-csv-${module.id}"]`))
      progressionVue = performance.now() - debut;
    if (suivi) requestAnimationFrame(image);
  };
  const arreter = suivreTachesLongues();
  const debut = performance.now();
  requestAnimationFrame(image);
  choisirFichier(texte);
  while (!message().includes("importée")) await new Promise((fin) => setTimeout(fin, 20));
  const importMs = performance.now() - debut;
  // The list reloads after the import: wait until it shows every record.
  while (!document.querySelector(".ligne-entete-module")?.textContent?.startsWith(`${nombre + 3} `))
    await new Promise((fin) => setTimeout(fin, 20));
  const rechargeMs = performance.now() - debut;
  suivi = false;
  const taches = await arreter();

  const champ = document.querySelector<HTMLInputElement>(`[data-testid="recherche-${module.id}"]`)!;
  const durees: number[] = [];
  const mot = "villa bacongo";
  for (let tour = 0; tour < 3; tour++) {
    const etapes = [
      ...Array.from({ length: mot.length }, (_, i) => mot.slice(0, i + 1)),
      ...Array.from({ length: mot.length }, (_, i) => mot.slice(0, mot.length - 1 - i)),
    ];
    for (const valeur of etapes) {
      const t = performance.now();
      champ.value = valeur;
      champ.dispatchEvent(new Event("input", { bubbles: true }));
      await attendreRendu();
      durees.push(performance.now() - t);
    }
  }
  return {
    message: message(),
    importMs,
    rechargeMs,
    progressionVueMs: progressionVue,
    ecartImageMax: ecartMax,
    tacheMax: maximum(taches),
    tachesOver200: taches.filter((d) => d > 200).length,
    frappeP50: quantile(durees, 0.5),
    frappeP95: quantile(durees, 0.95),
    frappes: durees.length,
    detail: detailTaches.join(" "),
  };
}

declare global {
  interface Window {
    bancCsv: {
      moteur: (nombre: number) => Promise<Record<string, number>>;
      ecran: (nombre: number) => Promise<Record<string, number | string>>;
      ouvrirEcran: () => Promise<void>;
      choisirFichier: (texte: string) => void;
      texteBanc: (nombre: number) => string;
    };
  }
}
window.bancCsv = {
  moteur,
  ecran,
  ouvrirEcran,
  choisirFichier,
  texteBanc: (nombre) => texteCsv(module, fichesBanc(nombre)),
};
