// The training flag as an index key. `est_formation` is a boolean and IndexedDB
// does not index booleans, so counting real records used to read every record.
// Each module record is stored with `indice_formation` (1 in training mode, 0
// otherwise) derived from `est_formation` at the lowest layer of the store, so
// every writer (single save, bulk import, sync, restore, LAN, training) gets it
// without doing anything, and every reader gets records without it: backups,
// sync packages and the LAN see exactly the records they saw before.
import type { DBCore, DBCoreCursor, DBCoreTable, Middleware } from "dexie";

export const CHAMP_INDICE_FORMATION = "indice_formation";

/** The index value a record must carry: 1 only when `est_formation` is exactly true. */
export function indiceFormation(fiche: { est_formation?: unknown }): 0 | 1 {
  return fiche.est_formation === true ? 1 : 0;
}

type Valeur = Record<string, unknown>;

const estObjet = (v: unknown): v is Valeur => typeof v === "object" && v !== null;

// The field is the last one written, so removing it keeps the object's shape fast.
function sansIndice(valeur: unknown): unknown {
  if (estObjet(valeur) && CHAMP_INDICE_FORMATION in valeur) delete valeur[CHAMP_INDICE_FORMATION];
  return valeur;
}

function avecIndice(valeur: unknown): unknown {
  if (!estObjet(valeur)) return valeur;
  // Usual case, the field absent: one copy (a bulk write copies every record).
  if (!(CHAMP_INDICE_FORMATION in valeur))
    return { ...valeur, [CHAMP_INDICE_FORMATION]: indiceFormation(valeur) };
  const { [CHAMP_INDICE_FORMATION]: _ancien, ...reste } = valeur;
  return { ...reste, [CHAMP_INDICE_FORMATION]: indiceFormation(valeur) };
}

// A browser's IDBCursor getters refuse any other `this`: the wrapper reads key, primary
// key and value through the cursor itself (an inherited getter would throw in Chromium).
function curseurSansIndice(curseur: DBCoreCursor): DBCoreCursor {
  return Object.create(curseur, {
    key: { get: () => curseur.key },
    primaryKey: { get: () => curseur.primaryKey },
    value: { get: () => sansIndice(curseur.value) },
  }) as DBCoreCursor;
}

function tableAvecIndice(table: DBCoreTable): DBCoreTable {
  return {
    ...table,
    mutate: (req) =>
      req.type === "add" || req.type === "put"
        ? table.mutate({ ...req, values: req.values.map(avecIndice) })
        : table.mutate(req),
    get: async (req) => sansIndice(await table.get(req)),
    getMany: async (req) => (await table.getMany(req)).map(sansIndice),
    query: async (req) => {
      const reponse = await table.query(req);
      if (req.values) reponse.result.forEach(sansIndice);
      return reponse;
    },
    openCursor: async (req) => {
      const curseur = await table.openCursor(req);
      return curseur && req.values !== false ? curseurSansIndice(curseur) : curseur;
    },
  };
}

/** Dexie middleware giving the module tables named in `tables` the derived field. */
export function middlewareIndiceFormation(tables: ReadonlySet<string>): Middleware<DBCore> {
  return {
    stack: "dbcore",
    name: "IndiceFormation",
    // Below Dexie's own layers: hooks and caches see records as the application does.
    level: -2,
    create: (bas) => ({
      ...bas,
      table: (nom) => (tables.has(nom) ? tableAvecIndice(bas.table(nom)) : bas.table(nom)),
    }),
  };
}
