// Display rules of a module list: status colours, record labels, header line,
// the records the key figures see, and the totals of the compact table.
import type { ValeursFiche } from "../../records/catalogue/types";
import { texteValeur, type FicheIndexee } from "./recherche";

export type CouleurStatut = "vert" | "orange" | "rouge" | "gris";

const COULEURS: ReadonlyArray<[CouleurStatut, readonly string[]]> = [
  ["vert", ["pay", "valid", "term", "actif", "service", "confirm"]],
  ["orange", ["attent", "cours", "bas", "planif", "garage", "suivi"]],
  ["rouge", ["annul", "rejet", "retard", "suspend"]],
  ["gris", ["archiv"]],
];

/** Colour class of a status text (first match wins), or null for the default blue. */
export function couleurStatut(statut: unknown): CouleurStatut | null {
  const texte = texteValeur(statut).toLowerCase();
  for (const [couleur, fragments] of COULEURS) {
    if (fragments.some((f) => texte.includes(f))) return couleur;
  }
  return null;
}

const CLES_LIBELLE = [
  "numero_evenement",
  "numero_contrat",
  "immatriculation",
  "nom_complet",
  "designation",
  "libelle",
  "numero_dossier",
  "code_client",
  "code_produit",
  "reference_article",
  "numero",
];

/**
 * Display label of a record: the first known identifying key with a value, else the
 * first numero/reference/code key with a value, else the id. The id closes the list
 * of known keys too, but every record has one, so it can only come last: otherwise
 * a job would be labelled by its UUID instead of its number.
 */
export function libelleFiche(fiche: ValeursFiche): string {
  for (const cle of CLES_LIBELLE) {
    const valeur = texteValeur(fiche[cle]).trim();
    if (valeur !== "") return valeur;
  }
  for (const [cle, valeur] of Object.entries(fiche)) {
    if (!/^(numero|reference|code)/.test(cle)) continue;
    const texte = texteValeur(valeur).trim();
    if (texte !== "") return texte;
  }
  return texteValeur(fiche.id);
}

export function estExemple(fiche: ValeursFiche): boolean {
  return fiche.est_exemple === true;
}

const fichesParListe = new WeakMap<readonly FicheIndexee[], readonly ValeursFiche[]>();

/**
 * The records of a shown list. The list filter gives back the same array for a search
 * made again (erasing a letter, going back to a filter), so each list is mapped once.
 */
export function fichesDesLignes(lignes: readonly FicheIndexee[]): readonly ValeursFiche[] {
  let fiches = fichesParListe.get(lignes);
  if (!fiches) {
    fiches = lignes.map((l) => l.fiche);
    fichesParListe.set(lignes, fiches);
  }
  return fiches;
}

/** Records the key figures receive: the shown ones without examples, unless only examples are shown. */
export function fichesPourIndicateurs(affichees: readonly ValeursFiche[]): readonly ValeursFiche[] {
  const reelles = affichees.filter((f) => !estExemple(f));
  return reelles.length > 0 ? reelles : affichees;
}

/** "3 éléments (exemples) · Lecture seule" */
export function ligneEntete(affichees: readonly ValeursFiche[], peutEcrire: boolean): string {
  const n = affichees.length;
  let texte = `${n}${n > 1 ? " éléments" : " élément"}`;
  if (n > 0 && affichees.every(estExemple)) texte += " (exemples)";
  if (!peutEcrire) texte += " · Lecture seule";
  return texte;
}

/** A value read for a total: numbers as such, numeric texts converted, anything else skipped. */
function nombreOuRien(valeur: unknown): number | null {
  if (typeof valeur === "number") return Number.isFinite(valeur) ? valeur : null;
  if (typeof valeur === "string" && valeur.trim() !== "") {
    const n = Number(valeur.trim());
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/** Sum of one column over the shown records, rounded to two decimals. */
export function totalColonne(affichees: readonly ValeursFiche[], cle: string): number {
  let somme = 0;
  for (const fiche of affichees) somme += nombreOuRien(fiche[cle]) ?? 0;
  return Math.round(somme * 100) / 100;
}

/** "Tout sélectionner": empties the selection when its size equals the shown count, else selects exactly the shown ids. */
export function basculerToutSelectionner(
  selection: ReadonlySet<string>,
  idsAffiches: readonly string[],
): Set<string> {
  return selection.size === idsAffiches.length ? new Set() : new Set(idsAffiches);
}
