// What the restore's write cost depends on, measured with raw IndexedDB requests on the bench
// store's records (10 000 per module gives 50 000): the indexes of the module tables (none, the
// current set, the current set minus each one), the records' size (as stored, without their
// empty fields, reduced to the indexed fields), put or add, a fresh table or clear + write, strict
// or relaxed durability. Each way gets its own database: a first pass into the empty tables, then
// a clear + write over the records of that first pass (what a restore does), both timed.
import { CatalogueModules } from "../../../app/src/records/catalogue";
import type { BaseLocale, FicheModule } from "../../../app/src/records/store";
import { schemaBase } from "../../../app/src/records/store";
import { attendre } from "./plancher";

type Figures = Record<string, number | string>;
type Fiches = Record<string, FicheModule[]>;

interface Facon {
  libelle: string;
  /** Index names kept, per table (primary key excluded). */
  index: (table: string) => string[];
  fiches: Fiches;
  operation?: "put" | "add";
  durabilite?: IDBTransactionDurability;
}

// The second layout's indexes (every list column indexed), the set this bench was written to
// weigh; the third layout keeps only the training flag ("seulement l'index indice_formation").
const indexActuels = (table: string) => {
  const cles = schemaBase(CatalogueModules, 2)[table].split(",");
  return cles.slice(1).map((c) => c.trim());
};

async function ouvrir(nom: string, index: (table: string) => string[]): Promise<IDBDatabase> {
  const ouverture = indexedDB.open(nom, 1);
  ouverture.onupgradeneeded = () => {
    for (const module of CatalogueModules) {
      const magasin = ouverture.result.createObjectStore(module.table, { keyPath: "id" });
      for (const nomIndex of index(module.table)) magasin.createIndex(nomIndex, nomIndex);
    }
  };
  return attendre(ouverture);
}

/**
 * One transaction over every module table; `vider`: clear each table first. Resolves with the
 * time the page took to issue every request, and then the whole transaction's time (ms).
 */
async function ecrire(base: IDBDatabase, facon: Facon, vider: boolean): Promise<[number, number]> {
  const debut = performance.now();
  const noms = Object.keys(facon.fiches);
  const transaction = base.transaction(noms, "readwrite", {
    durability: facon.durabilite ?? "strict",
  });
  const operation = facon.operation ?? "put";
  for (const nom of noms) {
    const magasin = transaction.objectStore(nom);
    if (vider) magasin.clear();
    for (const fiche of facon.fiches[nom]) magasin[operation](fiche);
  }
  const emission = performance.now() - debut;
  await new Promise<void>((ok, echec) => {
    transaction.oncomplete = () => ok();
    transaction.onerror = () => echec(transaction.error);
    transaction.onabort = () => echec(transaction.error);
  });
  return [emission, performance.now() - debut];
}

const avecIndice = (fiche: FicheModule) => ({
  ...fiche,
  indice_formation: fiche.est_formation === true ? 1 : 0,
});

const transformer = (tables: Fiches, f: (fiche: FicheModule, table: string) => FicheModule) =>
  Object.fromEntries(
    Object.entries(tables).map(([nom, fiches]) => [nom, fiches.map((fiche) => f(fiche, nom))]),
  ) as Fiches;

const sansChampsVides = (fiche: FicheModule) =>
  Object.fromEntries(
    Object.entries(fiche).filter(([, v]) => v !== "" && v !== null && v !== undefined),
  ) as FicheModule;

const octetsJson = (tables: Fiches) =>
  Object.values(tables).reduce((n, fiches) => n + JSON.stringify(fiches).length, 0);

const median = (valeurs: number[]) =>
  [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];

export async function bancCoutsEcriture(
  base: BaseLocale,
  parModule: number,
  tours = 3,
): Promise<Figures> {
  const lues: Fiches = {};
  for (const module of CatalogueModules)
    lues[module.table] = await base.tableModule(module.table).toArray();
  const reelles = transformer(lues, avecIndice);
  const allegees = transformer(reelles, sansChampsVides);
  const minimales = transformer(reelles, (fiche, table) => {
    const garde: Record<string, unknown> = { id: fiche.id };
    for (const nom of indexActuels(table)) if (nom in fiche) garde[nom] = fiche[nom];
    return garde as FicheModule;
  });
  const positions = indexActuels(CatalogueModules[0].table).map((_, rang) => rang);
  const facons: Facon[] = [
    { libelle: "index de la disposition 2, put", index: indexActuels, fiches: reelles },
    {
      libelle: "index de la disposition 2, add",
      index: indexActuels,
      fiches: reelles,
      operation: "add",
    },
    {
      libelle: "index de la disposition 2, put, relaxed",
      index: indexActuels,
      fiches: reelles,
      durabilite: "relaxed",
    },
    { libelle: "aucun index secondaire, put", index: () => [], fiches: reelles },
    {
      libelle: "seulement l'index indice_formation, put",
      index: () => ["indice_formation"],
      fiches: reelles,
    },
    ...positions.map((rang) => ({
      libelle: `sans l'index n° ${rang + 1} (${CatalogueModules.map((m) => indexActuels(m.table)[rang]).join("/")}), put`,
      index: (table: string) => indexActuels(table).filter((_, r) => r !== rang),
      fiches: reelles,
    })),
    {
      libelle: `fiches sans champs vides (${Math.round(octetsJson(allegees) / 1e5) / 10} Mo JSON au lieu de ${Math.round(octetsJson(reelles) / 1e5) / 10}), put`,
      index: indexActuels,
      fiches: allegees,
    },
    {
      libelle: `fiches réduites aux champs indexés (${Math.round(octetsJson(minimales) / 1e5) / 10} Mo JSON), put`,
      index: indexActuels,
      fiches: minimales,
    },
  ];
  // Every way in turn, `tours` times: a shared machine slows whatever runs at a given moment,
  // alternating spreads that over every way; the medians are printed.
  const bases = await Promise.all(
    facons.map(async (facon) => {
      const nom = `couts-${crypto.randomUUID()}`;
      return { nom, native: await ouvrir(nom, facon.index) };
    }),
  );
  const mesures = facons.map(() => ({
    vide: [] as number[],
    remplace: [] as number[],
    emission: [] as number[],
  }));
  for (let tour = 0; tour < tours; tour++)
    for (const [rang, facon] of facons.entries()) {
      const { native } = bases[rang];
      if (tour === 0) mesures[rang].vide.push((await ecrire(native, facon, false))[1]);
      const [emission, total] = await ecrire(native, facon, true);
      mesures[rang].emission.push(emission);
      mesures[rang].remplace.push(total);
    }
  const figures: Figures = {};
  for (const [rang, facon] of facons.entries()) {
    const { vide, remplace, emission } = mesures[rang];
    const libelle = `${5 * parModule} fiches : ${facon.libelle} (ms : tables vides ; clear + écriture, médiane de ${tours} ; dont émission)`;
    figures[libelle] =
      `${Math.round(vide[0])} ; ${Math.round(median(remplace))} ; ${Math.round(median(emission))}`;
  }
  for (const { nom, native } of bases) {
    native.close();
    await attendre(indexedDB.deleteDatabase(nom));
  }
  return figures;
}
