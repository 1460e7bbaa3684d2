// Search over a module's records: one normalised text per record, built once per
// load, so that each keystroke only runs a substring test per record.
import type { ValeursFiche } from "../catalogue/types";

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

/** NFD, combining marks U+0300–U+036F removed, lower case, trimmed: "Été" and "ete" match alike. */
export function normaliserRecherche(texte: string): string {
  return texte.normalize("NFD").replace(MARQUES_COMBINANTES, "").toLowerCase().trim();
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

/** Last search of a list, so that a search typed further only narrows the previous result. */
export interface MemoireFiltre {
  source: readonly FicheIndexee[];
  recherche: string;
  filtreStatut: string;
  resultat: FicheIndexee[];
}

/**
 * Same result as filtrerFiches; when only letters were added to the search over the
 * same list and filter, it scans the previous result instead of the whole list.
 */
export function filtrerAvecMemoire(
  memoire: MemoireFiltre | null,
  fiches: readonly FicheIndexee[],
  recherche: string,
  filtreStatut: string,
): MemoireFiltre {
  const aiguille = normaliserRecherche(recherche);
  const precedente = memoire ? normaliserRecherche(memoire.recherche) : "";
  const affinage =
    memoire !== null &&
    memoire.source === fiches &&
    memoire.filtreStatut === filtreStatut &&
    aiguille.includes(precedente);
  const base = affinage ? memoire.resultat : fiches;
  return {
    source: fiches,
    recherche,
    filtreStatut,
    resultat: filtrerFiches(base, recherche, filtreStatut),
  };
}
