// Search over a module's records: one normalised text per record, built once per
// load, so that each keystroke only runs a substring test per record.
import type { ValeursFiche } from "../../records/catalogue/types";

/** A loaded record with its search text and its position in loading order. */
export interface FicheIndexee {
  fiche: ValeursFiche;
  texteRecherche: string;
  /** The `statut` value as text, compared with the status filter. */
  statut: string;
  /** Position in loading order (most recently modified first); ties in sorting keep it. */
  rang: number;
}

const MARQUES_COMBINANTES = /[\u0300-\u036f]/g;
const NON_ASCII = /[\u0080-\uffff]/;

/** NFD, combining marks U+0300–U+036F removed, lower case, trimmed: "Été" and "ete" match alike. */
export function normaliserRecherche(texte: string): string {
  // Plain ASCII has nothing to decompose: skipping NFD saves most of the indexing time.
  const decompose = NON_ASCII.test(texte)
    ? texte.normalize("NFD").replace(MARQUES_COMBINANTES, "")
    : texte;
  return decompose.toLowerCase().trim();
}

/** A stored value as text; a damaged value (object, null) never breaks the search. */
export function texteValeur(valeur: unknown): string {
  if (valeur === null || valeur === undefined) return "";
  if (typeof valeur === "string") return valeur;
  if (typeof valeur === "number" || typeof valeur === "boolean" || typeof valeur === "bigint")
    return String(valeur);
  try {
    return JSON.stringify(valeur) ?? "";
  } catch {
    return "";
  }
}

/** Every stored value of the record (envelope included), as text, joined by single spaces. */
export function texteRechercheFiche(fiche: ValeursFiche): string {
  return normaliserRecherche(Object.values(fiche).map(texteValeur).join(" "));
}

export function indexerFiches(fiches: readonly ValeursFiche[]): FicheIndexee[] {
  return fiches.map((fiche, rang) => ({
    fiche,
    texteRecherche: texteRechercheFiche(fiche),
    statut: texteValeur(fiche.statut),
    rang,
  }));
}

export const FILTRE_TOUS = "TOUS";

/**
 * Records kept by the status filter ("TOUS", or the exact status text, case included)
 * and the search text. The input order is kept, so a list sorted once stays sorted.
 */
export function filtrerFiches(
  fiches: readonly FicheIndexee[],
  recherche: string,
  filtreStatut: string,
): FicheIndexee[] {
  const aiguille = normaliserRecherche(recherche);
  const tous = filtreStatut === FILTRE_TOUS;
  if (aiguille === "" && tous) return fiches.slice();
  return fiches.filter(
    (f) =>
      (tous || f.statut === filtreStatut) &&
      (aiguille === "" || f.texteRecherche.includes(aiguille)),
  );
}

interface RechercheGardee {
  filtreStatut: string;
  aiguille: string;
  resultat: FicheIndexee[];
}

/** Recent searches over one loaded (and sorted) list, by status filter and normalised text. */
export interface MemoireFiltre {
  source: readonly FicheIndexee[];
  recentes: Map<string, RechercheGardee>;
  resultat: FicheIndexee[];
}

const RECHERCHES_GARDEES = 32;

/**
 * Same result as filtrerFiches, helped by the recent searches of the same list: a
 * search already made is given back at once (erasing a letter, going back to a
 * filter), and any other one only scans the smallest earlier result that must hold
 * all its records: same filter or "TOUS", with a text contained in the new one.
 */
export function filtrerAvecMemoire(
  memoire: MemoireFiltre | null,
  fiches: readonly FicheIndexee[],
  recherche: string,
  filtreStatut: string,
): MemoireFiltre {
  const aiguille = normaliserRecherche(recherche);
  const recentes =
    memoire && memoire.source === fiches ? memoire.recentes : new Map<string, RechercheGardee>();
  const cle = `${filtreStatut}\u0000${aiguille}`;
  let gardee = recentes.get(cle);
  if (!gardee) {
    let base: readonly FicheIndexee[] = fiches;
    for (const autre of recentes.values()) {
      const contient = autre.filtreStatut === filtreStatut || autre.filtreStatut === FILTRE_TOUS;
      if (contient && autre.resultat.length < base.length && aiguille.includes(autre.aiguille))
        base = autre.resultat;
    }
    gardee = { filtreStatut, aiguille, resultat: filtrerFiches(base, aiguille, filtreStatut) };
    if (recentes.size >= RECHERCHES_GARDEES)
      recentes.delete(recentes.keys().next().value as string);
  } else {
    recentes.delete(cle); // most recent last
  }
  recentes.set(cle, gardee);
  return { source: fiches, recentes, resultat: gardee.resultat };
}
