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
import { appliquerCalculs, CatalogueModules } from "../../../app/src/records/catalogue";
import { BaseLocale, utiliserBase, type FicheModule } from "../../../app/src/records/store";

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

/** `n` records per module, built from the module's examples, stored directly. */
async function remplir(base: BaseLocale, n: number): Promise<void> {
  const maintenant = new Date().toISOString();
  for (const module of CatalogueModules) {
    const table = base.tableModule(module.table);
    for (let debut = 0; debut < n; debut += 5000) {
      const lot: FicheModule[] = [];
      for (let i = debut; i < Math.min(n, debut + 5000); i += 1) {
        const valeurs = appliquerCalculs(module, module.exemples[i % module.exemples.length]);
        lot.push({
          ...valeurs,
          [module.colonnes[0]]: `BANC-${i}`,
          id: nouvelUuid(),
          op_uuid: nouvelUuid(),
          version_enregistrement: 1 + (i % 4),
          cree_le: maintenant,
          modifie_le: maintenant,
          est_exemple: false,
          est_formation: false,
        });
      }
      await table.bulkPut(lot);
    }
  }
}

async function supprimerBase(base: BaseLocale): Promise<void> {
  base.close();
  await base.delete();
}

export async function lancerBanc(n: number): Promise<Figures> {
  const f: Figures = {};
  const origine = await nouvelleBase();
  const [remplissage] = await chrono(() => remplir(origine, n));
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
