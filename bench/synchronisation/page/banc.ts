// Benchmark page run in Chromium by ../banc.mjs: sync package export and import
// on a real IndexedDB, the package saved through the real host in browser mode.
// Prints nothing itself; returns figures to the runner.
import { nouvelUuid } from "../../../app/src/commun/aleatoire";
import {
  exporterPaquet,
  importerPaquet,
  lireContenuPaquet,
  morceauxPaquet,
} from "../../../app/src/documents/synchronisation";
import { BaseLocale, utiliserBase } from "../../../app/src/records/store";
import { remplirBase } from "../../commun/remplissage";

type Figures = Record<string, number | string>;

const chrono = async <T>(travail: () => Promise<T> | T): Promise<[number, T]> => {
  const debut = performance.now();
  const resultat = await travail();
  return [Math.round(performance.now() - debut), resultat];
};

async function nouvelleBase(): Promise<BaseLocale> {
  const base = new BaseLocale(`banc-sync-${nouvelUuid()}`);
  await base.open();
  utiliserBase(base);
  return base;
}

async function supprimerBase(base: BaseLocale): Promise<void> {
  base.close();
  await base.delete();
}

export async function lancerBanc(n: number): Promise<Figures> {
  const f: Figures = {};
  const origine = await nouvelleBase();
  const [remplissage] = await chrono(() => remplirBase(origine, n));
  f["remplissage direct (ms)"] = remplissage;

  const [lecture, contenu] = await chrono(lireContenuPaquet);
  if (!contenu.ok) throw new Error(contenu.message);
  const [ecriture, texte] = await chrono(() => [...morceauxPaquet(contenu.contenu)].join(""));
  f["export : lecture en une transaction (ms)"] = lecture;
  f["export : texte JSON indenté (ms)"] = ecriture;
  f["taille du paquet (Mo)"] = Math.round(new TextEncoder().encode(texte).length / 1e5) / 10;
  const [exportTotal, exporte] = await chrono(exporterPaquet);
  f["export complet, écrit par l'hôte en morceaux (ms)"] = exportTotal;
  f["export : résultat"] = exporte.message;

  const [importPropre, propre] = await chrono(() => importerPaquet(texte, "banc"));
  f["import de son propre paquet (ms)"] = importPropre;
  f["import de son propre paquet : résultat"] = propre.message;
  await supprimerBase(origine);

  const vide = await nouvelleBase();
  const [importVide, recu] = await chrono(() => importerPaquet(texte, "banc"));
  f["import sur un appareil vide (ms)"] = importVide;
  f["import sur un appareil vide : résultat"] = recu.message;
  await supprimerBase(vide);
  return f;
}

(window as unknown as { lancerBanc: typeof lancerBanc }).lancerBanc = lancerBanc;
