// Sorting of a module list. Amount and `entier` fields compare numerically, dates
// by their AAAA-MM-JJ rewriting, everything else with French collation; records
// that compare equal keep their loading order. Keys are computed once per sort,
// not once per comparison, so that a 50 000-record list sorts in one pass.
import { lireNombre } from "../../records/catalogue/regles";
import type { DefinitionModule } from "../../records/catalogue/types";
import { cleTriDate as cleTriJjMmAaaa } from "../../commun/dates";
import { estAffichageMontant } from "../../records/catalogue";
import { texteValeur, type FicheIndexee } from "./recherche";

export type SensTri = "asc" | "desc";

export interface EtatTri {
  colonne: string;
  sens: SensTri;
}

const collateurFrancais = new Intl.Collator("fr");

/** "JJ/MM/AAAA" as "AAAA-MM-JJ"; any other text unchanged. */
function cleTriDate(valeur: unknown): string {
  const texte = texteValeur(valeur);
  return cleTriJjMmAaaa(texte) ?? texte;
}

type GenreTri = "nombre" | "date" | "texte";

export function genreTri(module: DefinitionModule, colonne: string): GenreTri {
  const champ = module.champs.find((c) => c.cle === colonne);
  if (!champ) return "texte";
  if (champ.type === "entier" || estAffichageMontant(champ.cle, champ.type)) return "nombre";
  if (champ.type === "date") return "date";
  return "texte";
}

/** Numeric keys for one column: numbers as such, texts replaced by their collation rank. */
function clesNumeriques(
  fiches: readonly FicheIndexee[],
  genre: GenreTri,
  colonne: string,
): Float64Array {
  const cles = new Float64Array(fiches.length);
  if (genre === "nombre") {
    fiches.forEach((f, i) => (cles[i] = lireNombre(f.fiche[colonne])));
    return cles;
  }
  const textes = fiches.map((f) =>
    genre === "date" ? cleTriDate(f.fiche[colonne]) : texteValeur(f.fiche[colonne]),
  );
  const distincts = Array.from(new Set(textes));
  if (genre === "date") distincts.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  else distincts.sort(collateurFrancais.compare);
  // Texts the collator calls equal share one rank, so they stay in loading order.
  const rangs = new Map<string, number>();
  let rang = 0;
  distincts.forEach((texte, i) => {
    if (
      i > 0 &&
      (genre === "date"
        ? texte !== distincts[i - 1]
        : collateurFrancais.compare(texte, distincts[i - 1]) !== 0)
    )
      rang++;
    rangs.set(texte, rang);
  });
  textes.forEach((texte, i) => (cles[i] = rangs.get(texte) ?? 0));
  return cles;
}

// Keys of each column already computed for a loaded list: reversing a sort or coming
// back to a column costs one numeric sort, not a new collation of every text.
const clesParListe = new WeakMap<readonly FicheIndexee[], Map<string, Float64Array>>();

function clesColonne(
  module: DefinitionModule,
  fiches: readonly FicheIndexee[],
  colonne: string,
): Float64Array {
  let parColonne = clesParListe.get(fiches);
  if (!parColonne) clesParListe.set(fiches, (parColonne = new Map()));
  const cle = `${module.id}:${colonne}`;
  let cles = parColonne.get(cle);
  if (!cles)
    parColonne.set(cle, (cles = clesNumeriques(fiches, genreTri(module, colonne), colonne)));
  return cles;
}

/** The records sorted by `tri` (a copy); without a sort column, loading order. */
export function trierFiches(
  module: DefinitionModule,
  fiches: readonly FicheIndexee[],
  tri: EtatTri | null,
): FicheIndexee[] {
  if (!tri || !tri.colonne) return fiches.slice().sort((a, b) => a.rang - b.rang);
  const facteur = tri.sens === "asc" ? 1 : -1;
  const cles = clesColonne(module, fiches, tri.colonne);
  const positions = Array.from(fiches.keys());
  positions.sort((i, j) => facteur * (cles[i] - cles[j]) || fiches[i].rang - fiches[j].rang);
  return positions.map((i) => fiches[i]);
}

/** Choosing a header: ascending on a new column, reversed on the current one. */
export function basculerTri(actuel: EtatTri | null, colonne: string): EtatTri {
  if (actuel && actuel.colonne === colonne)
    return { colonne, sens: actuel.sens === "asc" ? "desc" : "asc" };
  return { colonne, sens: "asc" };
}
