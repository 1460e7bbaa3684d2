// Fills a bench store: `n` records per module, built from each module's examples (computed
// fields applied, versions 1 to 4), written directly in lots of 5 000.
import { nouvelUuid } from "../../app/src/commun/aleatoire";
import { appliquerCalculs, CatalogueModules } from "../../app/src/records/catalogue";
import type { BaseLocale, FicheModule } from "../../app/src/records/store";

export async function remplirBase(base: BaseLocale, n: number): Promise<void> {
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
