// Record numbers that identify a document ("CHA-2026-0412"): a new record is never
// proposed a number its table already holds, and a typed number that another record
// carries is pointed out (the user may still keep it). Pure.
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from "./types";

/** The module's number field: the one with an automatic value. */
export function champNumero(module: DefinitionModule): DefinitionChamp | undefined {
  return module.champs.find((champ) => champ.auto);
}

/** Two numbers are the same whatever their case and surrounding spaces. */
export function cleNumero(valeur: unknown): string {
  return valeur === undefined || valeur === null ? "" : String(valeur).trim().toUpperCase();
}

/** Every number the records hold, as comparison keys. */
export function numerosPris(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
): Set<string> {
  const champ = champNumero(module);
  const pris = new Set<string>();
  if (!champ) return pris;
  for (const fiche of fiches) {
    const cle = cleNumero(fiche[champ.cle]);
    if (cle) pris.add(cle);
  }
  return pris;
}

/**
 * `propose` when no record holds it, else the next free four digits of the same
 * prefix and year ("…-9999" is followed by "…-0000"); past ten thousand numbers in
 * one year a fifth digit keeps them apart.
 */
export function numeroLibre(propose: string, pris: ReadonlySet<string>): string {
  if (!pris.has(cleNumero(propose))) return propose;
  const m = /^(.*-)(\d{4})$/.exec(propose);
  if (!m) {
    for (let n = 2; ; n += 1) {
      const candidat = `${propose}-${n}`;
      if (!pris.has(cleNumero(candidat))) return candidat;
    }
  }
  const [, prefixe, chiffres] = m;
  const depart = Number(chiffres);
  for (let pas = 1; pas < 10000; pas += 1) {
    const candidat = `${prefixe}${String((depart + pas) % 10000).padStart(4, "0")}`;
    if (!pris.has(cleNumero(candidat))) return candidat;
  }
  for (let n = 10000; ; n += 1) {
    const candidat = `${prefixe}${n}`;
    if (!pris.has(cleNumero(candidat))) return candidat;
  }
}

/** The automatic value of a field, made free of `pris` when it is the number field. */
export function valeurAutomatique(
  module: DefinitionModule,
  champ: DefinitionChamp,
  pris: ReadonlySet<string>,
): string {
  const valeur = champ.auto ? champ.auto() : "";
  return champ === champNumero(module) ? numeroLibre(valeur, pris) : valeur;
}

/**
 * Non-blocking warning when the typed number is another record's (`idCourant` is
 * the record being edited, left out of the comparison); "" otherwise.
 */
export function avertissementNumeroEnDouble(
  module: DefinitionModule,
  valeur: unknown,
  fiches: readonly ValeursFiche[],
  idCourant: string | null,
): string {
  const champ = champNumero(module);
  const cle = cleNumero(valeur);
  if (!champ || !cle) return "";
  const autre = fiches.find(
    (fiche) => String(fiche.id ?? "") !== (idCourant ?? "") && cleNumero(fiche[champ.cle]) === cle,
  );
  if (!autre) return "";
  return `Attention : le numéro ${String(valeur).trim()} est déjà celui d'une autre fiche. Vous pouvez enregistrer, mais deux documents porteront le même numéro.`;
}

const FORME_NUMERO = /^(.*-)(\d{4})$/;

/**
 * Free numbers for many new records at once (a CSV import without numbers): each
 * proposal when no record holds it, else the next free one of a search that goes on
 * per prefix from where it stopped and never walks back, so that n numbers cost
 * about n steps rather than n² (the proposals of one import lie close together).
 * Past the four digits, five as `numeroLibre` does. Every number given joins `pris`.
 */
export function numeroteurLibre(pris: Set<string>): (propose: string) => string {
  const recherches = new Map<string, { depart: number; suivant: number }>();
  const donner = (numero: string) => {
    pris.add(cleNumero(numero));
    return numero;
  };
  return (propose) => {
    const m = FORME_NUMERO.exec(propose);
    if (!pris.has(cleNumero(propose)) || !m) return donner(numeroLibre(propose, pris));
    const [, prefixe, chiffres] = m;
    let recherche = recherches.get(prefixe);
    if (!recherche) {
      recherche = { depart: Number(chiffres), suivant: Number(chiffres) + 1 };
      recherches.set(prefixe, recherche);
    }
    // Once round the four digits from the first proposal, then 10000, 10001…
    const candidat = (rang: number) =>
      rang < recherche.depart + 10000
        ? `${prefixe}${String(rang % 10000).padStart(4, "0")}`
        : `${prefixe}${rang - recherche.depart}`;
    while (pris.has(cleNumero(candidat(recherche.suivant)))) recherche.suivant += 1;
    const numero = candidat(recherche.suivant);
    recherche.suivant += 1;
    return donner(numero);
  };
}
