// The package file: reading and checking a received one as a whole, and writing
// one as text pieces whose concatenation is the two-space-indented JSON.
import { CatalogueModules, type ValeursFiche } from "../../records/catalogue";
import { normaliserTombstones, type Tombstone } from "../../records/store";

export const MESSAGE_PAQUET_INVALIDE = "Fichier de synchronisation invalide.";
export const TYPE_MIME_PAQUET = "application/json";

export const nomFichierPaquet = (ms: number): string => `sync-pnt-${ms}.json`;

/** A received package after its checks: the module tables it carries, training records left out. */
export interface PaquetLu {
  tables: Map<string, ValeursFiche[]>;
  tombstones: Tombstone[];
}

const estObjet = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

const estVersion = (v: unknown): boolean => typeof v === "number" && Number.isInteger(v) && v >= 1;

/**
 * Parses and checks the whole text before anything is written: `version_format`
 * 1, `tables` an object whose module members are lists, each record with a text
 * `id` and a whole version ≥ 1, `tombstones` absent or a list. Anything else
 * (a backup file, "{}") is not a package.
 */
export function analyserPaquet(
  texte: string,
): { ok: true; paquet: PaquetLu } | { ok: false; message: string } {
  const invalide = { ok: false, message: MESSAGE_PAQUET_INVALIDE } as const;
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return invalide;
  }
  if (!estObjet(brut) || brut.version_format !== 1 || !estObjet(brut.tables)) return invalide;
  if (brut.tombstones !== undefined && !Array.isArray(brut.tombstones)) return invalide;
  const tables = new Map<string, ValeursFiche[]>();
  for (const { table } of CatalogueModules) {
    const lignes = brut.tables[table];
    if (lignes === undefined) continue;
    if (!Array.isArray(lignes)) return invalide;
    const fiches: ValeursFiche[] = [];
    for (const fiche of lignes) {
      if (!estObjet(fiche)) return invalide;
      if (fiche.est_formation === true) continue;
      if (
        typeof fiche.id !== "string" ||
        fiche.id === "" ||
        !estVersion(fiche.version_enregistrement)
      )
        return invalide;
      fiches.push(fiche);
    }
    tables.set(table, fiches);
  }
  return { ok: true, paquet: { tables, tombstones: normaliserTombstones(brut.tombstones ?? []) } };
}

/** A module table's records already written as package text (`ecrireTable`). */
export interface TableEcrite {
  readonly texte: readonly string[];
}

export interface ContenuPaquet {
  appareil: string;
  genereLe: string;
  /**
   * Every module table, in catalogue order, training records already left out: its
   * records, or their text written beforehand (an export writes a table while the
   * next one is read).
   */
  tables: ReadonlyArray<readonly [string, readonly ValeursFiche[] | TableEcrite]>;
  tombstones: readonly Tombstone[];
}

const TAILLE_MORCEAU = 1 << 20;
const ELEMENTS_PAR_LOT = 500;

/**
 * Elements of a list nested `niveau` levels deep, as `JSON.stringify(…, null, 2)`
 * writes them there (each after its line break and indentation, separated by
 * commas): one native call per lot, the list wrapped in `niveau` objects so that
 * the native indentation is already the right one, then cut out of the wrapping.
 */
function elementsIndentes(elements: readonly unknown[], niveau: number): string {
  let enveloppe: unknown = elements;
  let fin = `\n${"  ".repeat(niveau)}]`;
  for (let k = niveau - 1; k >= 0; k -= 1) {
    enveloppe = { "": enveloppe };
    fin += `\n${"  ".repeat(k)}}`;
  }
  const texte = JSON.stringify(enveloppe, null, 2);
  return texte.slice(texte.indexOf("[") + 1, texte.length - fin.length);
}

/** The text of a list nested `niveau` levels deep, its elements one level further, in pieces. */
function* texteListe(elements: readonly unknown[], niveau: number): Generator<string> {
  if (elements.length === 0) return yield "[]";
  for (let debut = 0; debut < elements.length; debut += ELEMENTS_PAR_LOT) {
    const lot = elements.slice(debut, debut + ELEMENTS_PAR_LOT);
    yield (debut === 0 ? "[" : ",") + elementsIndentes(lot, niveau);
  }
  yield `\n${"  ".repeat(niveau)}]`;
}

/** A module table's records as the package writes them, for `ContenuPaquet.tables`. */
export const ecrireTable = (fiches: readonly ValeursFiche[]): TableEcrite => ({
  texte: [...texteListe(fiches, 2)],
});

/**
 * The package text in pieces of about 1 MiB, so that a large package never has to
 * be one string: their concatenation equals `JSON.stringify(paquet, null, 2)`.
 */
export function* morceauxPaquet(
  contenu: ContenuPaquet,
  tailleMorceau = TAILLE_MORCEAU,
): Generator<string> {
  let morceau = "";
  function* pousser(texte: string) {
    morceau += texte;
    if (morceau.length >= tailleMorceau) {
      yield morceau;
      morceau = "";
    }
  }
  function* textes(pieces: Iterable<string>) {
    for (const texte of pieces) yield* pousser(texte);
  }
  yield* pousser(
    `{\n  "version_format": 1,\n  "appareil_emetteur": ${JSON.stringify(contenu.appareil)},\n  "genere_le": ${JSON.stringify(contenu.genereLe)},\n  "tables": `,
  );
  if (contenu.tables.length === 0) yield* pousser("{}");
  for (let i = 0; i < contenu.tables.length; i += 1) {
    const [table, fiches] = contenu.tables[i];
    yield* pousser(`${i === 0 ? "{" : ","}\n    ${JSON.stringify(table)}: `);
    yield* textes("texte" in fiches ? fiches.texte : texteListe(fiches, 2));
  }
  if (contenu.tables.length > 0) yield* pousser("\n  }");
  yield* pousser(',\n  "tombstones": ');
  yield* textes(texteListe(contenu.tombstones, 1));
  yield `${morceau}\n}`;
}
