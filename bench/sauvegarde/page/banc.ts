// Benchmark page run in Chromium by ../banc.mjs: fills a real IndexedDB, then
// exports a backup through the real host (browser mode, piece-wise save) and
// restores it. Prints nothing itself; returns figures to the runner.
import { nouvelUuid } from "../../../app/src/commun/aleatoire";
import { pbkdf2Bibliotheque, pbkdf2NavigateurSur } from "../../../app/src/commun/pbkdf2";
import { exporterSauvegarde, restaurerSauvegarde } from "../../../app/src/documents/sauvegarde";
import { verifierJournal } from "../../../app/src/records/journal";
import { BaseLocale, utiliserBase } from "../../../app/src/records/store";
import { remplirBase } from "../../commun/remplissage";
import { bancCoutsEcriture } from "./couts";
import { bancPlancher } from "./plancher";

type Figures = Record<string, number | string>;

const PHRASE = "phrase du banc d'essai";
const STRUCTURE = { nomOrganisme: "Peintures du Banc", devise: "FCFA" };

const ms = (debut: number) => Math.round(performance.now() - debut);

/** Tells the runner a step begins, so that it notes the memory peak of each step apart. */
const etapeMemoire = async (nom: string) => {
  await window.marquerEtapeMemoire?.(nom);
};

/** PBKDF2-HMAC-SHA-256, 32 bytes, with Web Crypto and with the pure fallback. */
async function bancPbkdf2(iterations: number, essais: number): Promise<Figures> {
  const secret = new TextEncoder().encode(PHRASE);
  const sel = crypto.getRandomValues(new Uint8Array(16));
  const durees: number[] = [];
  for (let i = 0; i < essais; i++) {
    const debut = performance.now();
    await pbkdf2NavigateurSur(secret, sel, iterations);
    durees.push(performance.now() - debut);
  }
  durees.sort((a, b) => a - b);
  const debut = performance.now();
  await pbkdf2Bibliotheque(secret, sel, iterations);
  return {
    [`PBKDF2 ${iterations} Web Crypto, médiane de ${essais} (ms)`]: Math.round(
      durees[Math.floor(essais / 2)],
    ),
    [`PBKDF2 ${iterations} repli pur JS (ms)`]: ms(debut),
  };
}

/** Export then restore at `parModule` records per module, through the host. */
async function bancSauvegarde(
  parModule: number,
  lireFichier: (chemin: string) => Promise<Blob>,
  mauvaisePhrase: boolean,
): Promise<Figures> {
  const f: Figures = {};
  const base = new BaseLocale(`banc-${nouvelUuid()}`);
  await base.open();
  utiliserBase(base);
  await etapeMemoire("remplissage");
  let debut = performance.now();
  await remplirBase(base, parModule);
  f[`${parModule}/module : remplissage de la base (ms)`] = ms(debut);
  await etapeMemoire("export");

  const etapes: Record<string, number> = {};
  let etape = "";
  let debutEtape = performance.now();
  const suivi = (nom: string) => {
    if (nom === etape) return;
    if (etape) etapes[etape] = (etapes[etape] ?? 0) + performance.now() - debutEtape;
    etape = nom;
    debutEtape = performance.now();
  };
  debut = performance.now();
  const r = await exporterSauvegarde(PHRASE, STRUCTURE, { suivi });
  suivi("fin");
  if (!r.ok) throw new Error(r.message);
  f[`${parModule}/module : export total (ms)`] = ms(debut);
  f[`${parModule}/module : export, détail (ms)`] = Object.entries(etapes)
    .map(([nom, duree]) => `${nom} ${Math.round(duree)}`)
    .join(", ");

  const fichier = await lireFichier(r.chemin ?? "");
  f[`${parModule}/module : taille du fichier (Mo)`] = Math.round(fichier.size / 1e5) / 10;

  if (mauvaisePhrase) {
    debut = performance.now();
    const refus = await restaurerSauvegarde(fichier, "une autre phrase", "banc");
    if (refus.ok) throw new Error("mauvaise phrase acceptée");
    f[`${parModule}/module : refus d'une mauvaise phrase (ms)`] = ms(debut);
  }

  await etapeMemoire("restauration");
  for (const k of Object.keys(etapes)) delete etapes[k];
  etape = "";
  debut = performance.now();
  const restaure = await restaurerSauvegarde(fichier, PHRASE, "banc", { suivi });
  suivi("fin");
  if (!restaure.ok) throw new Error(restaure.message);
  f[`${parModule}/module : restauration totale (ms)`] = ms(debut);
  f[`${parModule}/module : restauration, détail (ms)`] = Object.entries(etapes)
    .map(([nom, duree]) => `${nom} ${Math.round(duree)}`)
    .join(", ");
  f[`${parModule}/module : fiches restaurées`] = restaure.lignesRestaurees;
  await etapeMemoire("fin");
  const journal = await verifierJournal();
  f[`${parModule}/module : journal intact`] = String(journal.ok && journal.intact);
  base.close();
  await BaseLocale.delete(base.name);
  return f;
}

declare global {
  interface Window {
    bancPbkdf2: typeof bancPbkdf2;
    bancSauvegarde: (parModule: number, mauvaisePhrase: boolean) => Promise<Figures>;
    bancPlancher: (parModule: number) => Promise<Figures>;
    bancCouts: (parModule: number) => Promise<Figures>;
    marquerEtapeMemoire?: (nom: string) => Promise<void>;
  }
}

window.bancPbkdf2 = bancPbkdf2;
/** Runs `banc` on a fresh bench store of `parModule` records per module. */
async function surBaseRemplie(
  parModule: number,
  banc: (base: BaseLocale, parModule: number) => Promise<Figures>,
): Promise<Figures> {
  const base = new BaseLocale(`banc-${nouvelUuid()}`);
  await base.open();
  await remplirBase(base, parModule);
  const f = await banc(base, parModule);
  base.close();
  await BaseLocale.delete(base.name);
  return f;
}
window.bancPlancher = (parModule) => surBaseRemplie(parModule, bancPlancher);
window.bancCouts = (parModule) => surBaseRemplie(parModule, bancCoutsEcriture);
window.bancSauvegarde = (parModule, mauvaisePhrase) =>
  bancSauvegarde(
    parModule,
    async (chemin) => {
      const reponse = await fetch(`/fichier?chemin=${encodeURIComponent(chemin)}`);
      if (!reponse.ok) throw new Error(`fichier illisible : ${chemin}`);
      return reponse.blob();
    },
    mauvaisePhrase,
  );
