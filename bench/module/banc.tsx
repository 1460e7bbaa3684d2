// Bench page: fills a fresh store with N records of one module, shows the module
// screen alone, and exposes measurements to the driver (lancer.mjs).
import { render } from "preact";
import { trouverModule } from "../../app/src/records/catalogue";
import { BaseLocale, genererExemples, utiliserBase } from "../../app/src/records/store";
import { EcranModule } from "../../app/src/modules/ecran/EcranModule";
import "../../app/src/styles.css";
import "../../app/src/shell/preferences/theme.css";
import { genererFiches } from "./donnees";
import {
  FILTRE_TOUS,
  filtrerAvecMemoire,
  indexerFiches,
  type MemoireFiltre,
} from "../../app/src/modules/ecran/recherche";
import { trierFiches } from "../../app/src/modules/ecran/tri";

const parametres = new URLSearchParams(location.search);
const nombre = Number(parametres.get("n") ?? "1000");
const module = trouverModule(parametres.get("module") ?? "module1")!;
const role = parametres.get("role") ?? "proprietaire";
document.documentElement.dataset.theme = parametres.get("theme") ?? "clair";

const attendreRendu = () => new Promise<void>((fin) => setTimeout(fin, 0));
const quantile = (valeurs: number[], q: number) => {
  const triees = [...valeurs].sort((a, b) => a - b);
  return triees[Math.min(triees.length - 1, Math.floor(q * triees.length))];
};

// The bench's own database, never the application's.
const base = new BaseLocale(`zobrix-banc-${module.id}-${nombre}`);
utiliserBase(base);

async function preparer(): Promise<number> {
  const table = base.tableModule(module.table);
  // n=0: the catalogue's example records, as a user sees them after "Charger des exemples".
  if (nombre === 0) {
    await genererExemples("proprietaire");
    return table.count();
  }
  if ((await table.count()) !== nombre) {
    await table.clear();
    const fiches = genererFiches(module, nombre);
    for (let i = 0; i < fiches.length; i += 5000)
      await table.bulkPut(fiches.slice(i, i + 5000) as never);
  }
  return nombre;
}

async function premierRendu(): Promise<number> {
  const debut = performance.now();
  render(
    <EcranModule config={module} role={role} structure={{ nomOrganisme: "Peintures du Pool" }} />,
    document.getElementById("root")!,
  );
  while (!document.querySelector(".table-module tbody tr, .etat-liste:not(:empty) button")) {
    await new Promise((fin) => requestAnimationFrame(fin));
  }
  return performance.now() - debut;
}

/** Types a word letter by letter, erases it, switches the filter and sorts: time of each step. */
async function frappes(): Promise<{ p50: number; p95: number; max: number; n: number }> {
  const champ = document.querySelector<HTMLInputElement>(`[data-testid="recherche-${module.id}"]`)!;
  const filtre = document.querySelector<HTMLSelectElement>(`[data-testid="filtre-${module.id}"]`)!;
  const durees: number[] = [];
  const mesurer = async (action: () => void) => {
    const debut = performance.now();
    action();
    await attendreRendu();
    durees.push(performance.now() - debut);
  };
  const mot = "villa bacongo";
  for (let tour = 0; tour < 3; tour++) {
    for (let i = 1; i <= mot.length; i++)
      await mesurer(() => {
        champ.value = mot.slice(0, i);
        champ.dispatchEvent(new Event("input", { bubbles: true }));
      });
    for (let i = mot.length - 1; i >= 0; i--)
      await mesurer(() => {
        champ.value = mot.slice(0, i);
        champ.dispatchEvent(new Event("input", { bubbles: true }));
      });
    for (const option of Array.from(filtre.options).map((o) => o.value))
      await mesurer(() => {
        filtre.value = option;
        filtre.dispatchEvent(new Event("change", { bubbles: true }));
      });
  }
  return {
    p50: quantile(durees, 0.5),
    p95: quantile(durees, 0.95),
    max: Math.max(...durees),
    n: durees.length,
  };
}

async function changementsTri(): Promise<{ p50: number; max: number; n: number }> {
  const durees: number[] = [];
  for (let tour = 0; tour < 2; tour++) {
    for (const bouton of Array.from(
      document.querySelectorAll<HTMLButtonElement>(".table-module th .entete-tri"),
    )) {
      const debut = performance.now();
      bouton.click();
      await attendreRendu();
      durees.push(performance.now() - debut);
    }
  }
  return { p50: quantile(durees, 0.5), max: Math.max(...durees), n: durees.length };
}

/** Scrolls the page by a fixed step on every frame; frame intervals and work per frame. */
async function defilement(pas: number, images: number) {
  const intervalles: number[] = [];
  const travaux: number[] = [];
  window.scrollTo(0, 0);
  let precedent = await new Promise<number>((fin) => requestAnimationFrame(fin));
  // A page shorter than the frames ask for starts again from the top.
  const bas = document.documentElement.scrollHeight - window.innerHeight;
  for (let i = 0; i < images; i++) {
    const debut = performance.now();
    const cible = window.scrollY + pas;
    window.scrollTo(0, cible > bas ? cible - bas : cible);
    window.dispatchEvent(new Event("scroll"));
    const t = await new Promise<number>((fin) => requestAnimationFrame(fin));
    travaux.push(performance.now() - debut);
    intervalles.push(t - precedent);
    precedent = t;
  }
  return {
    intervalleP50: quantile(intervalles, 0.5),
    intervalleP95: quantile(intervalles, 0.95),
    travailP95: quantile(travaux, 0.95),
    lignesRendues: document.querySelectorAll(".table-module tbody tr").length,
  };
}

/**
 * What the browser alone needs to scroll this table: the rows now shown, copied as static
 * markup (the screen unmounted, so no script runs) to `lignes` rows, then scrolled by the
 * same step. Run last: it replaces the screen.
 */
async function plancher(pas: number, images: number, lignes: number) {
  window.scrollTo(0, 0);
  await new Promise((fin) => requestAnimationFrame(fin));
  const racine = document.getElementById("root")!;
  const balisage = racine.innerHTML;
  render(null, racine);
  racine.innerHTML = balisage;
  const corps = racine.querySelector<HTMLTableSectionElement>(".table-module tbody")!;
  const modeles = Array.from(corps.querySelectorAll("tr:not([aria-hidden])"));
  corps.replaceChildren();
  const morceau = document.createDocumentFragment();
  for (let i = 0; i < lignes; i++) morceau.append(modeles[i % modeles.length].cloneNode(true));
  corps.append(morceau);
  const resultat = await defilement(pas, images);
  return { ...resultat, lignesRendues: corps.rows.length };
}

/** The same search steps on the pure rules alone (no rendering): what the rules cost. */
async function calculSeul(): Promise<{
  indexation: number;
  tri: number;
  p50: number;
  p95: number;
}> {
  const fiches = await base.tableModule(module.table).toArray();
  let debut = performance.now();
  const indexees = indexerFiches(fiches);
  const indexation = performance.now() - debut;
  debut = performance.now();
  const triees = trierFiches(module, indexees, { colonne: "nom_client", sens: "asc" });
  const tri = performance.now() - debut;
  const filtres = [FILTRE_TOUS, ...(module.champs.find((c) => c.type === "statut")?.options ?? [])];
  const durees: number[] = [];
  let memoire: MemoireFiltre | null = null;
  const mot = "villa bacongo";
  const etapes: Array<[string, string]> = [];
  for (let tour = 0; tour < 3; tour++) {
    for (let i = 1; i <= mot.length; i++) etapes.push([mot.slice(0, i), FILTRE_TOUS]);
    for (let i = mot.length - 1; i >= 0; i--) etapes.push([mot.slice(0, i), FILTRE_TOUS]);
    for (const filtre of filtres) etapes.push(["", filtre]);
  }
  for (const [recherche, filtre] of etapes) {
    const t = performance.now();
    memoire = filtrerAvecMemoire(memoire, triees, recherche, filtre);
    durees.push(performance.now() - t);
  }
  return { indexation, tri, p50: quantile(durees, 0.5), p95: quantile(durees, 0.95) };
}

declare global {
  interface Window {
    bancModule: Record<string, (...parametres: never[]) => Promise<unknown>>;
  }
}
window.bancModule = {
  calculSeul,
  preparer,
  premierRendu,
  frappes,
  changementsTri,
  defilement: () => defilement(480, 240),
  defilementMolette: () => defilement(120, 240),
  plancher: (lignes?: number) => plancher(480, 240, lignes ?? 600),
};
