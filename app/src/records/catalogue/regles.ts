// Pure rules shared by the module definitions: reading numbers, automatic
// values, computed fields and the three kinds of key figure.
import { dateLocaleJjMmAaaa, maintenantMs } from "../../commun/horloge";
import type {
  DefinitionChamp,
  DefinitionModule,
  Indicateur,
  TypeChamp,
  ValeursFiche,
} from "./types";

/** Status value that key-figure sums leave out. It never comes from the form. */
export const STATUT_ANNULEE = "Annulée";

/** Payment means shared by the job and cash modules. */
export const OPTIONS_MODE_PAIEMENT: readonly string[] = [
  "Espèces",
  "MTN Mobile Money",
  "Airtel Money",
  "Orange Money",
  "Wave",
  "Virement bancaire",
];

/** A value read as a number: missing, empty or non-numeric counts 0. */
export function lireNombre(valeur: unknown): number {
  if (typeof valeur === "number") return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur === "string") {
    const texte = valeur.trim();
    if (texte === "") return 0;
    const nombre = Number(texte);
    return Number.isFinite(nombre) ? nombre : 0;
  }
  return 0;
}

/** Automatic value: today's local date "JJ/MM/AAAA". */
export function autoDateDuJour(): string {
  return dateLocaleJjMmAaaa(maintenantMs());
}

/**
 * Automatic record number "<prefix>-<year>-<4 digits>": the last four digits of the
 * current time in ms. Not unique by design: the digits repeat every 10 000 ms.
 */
export function autoNumero(prefixe: string): () => string {
  return () => {
    const ms = maintenantMs();
    const annee = String(new Date(ms).getFullYear()).padStart(4, "0");
    const chiffres = String(Math.trunc(ms) % 10000).padStart(4, "0");
    return `${prefixe}-${annee}-${chiffres}`;
  };
}

/** Key figure: sum of one field over the records whose status is not exactly "Annulée". */
export function sommeHorsAnnulees(libelle: string, cle: string, estMontant: boolean): Indicateur {
  return {
    libelle,
    estMontant,
    formule: (fiches) =>
      fiches.reduce(
        (total, fiche) =>
          fiche.statut === STATUT_ANNULEE ? total : total + lireNombre(fiche[cle]),
        0,
      ),
  };
}

/** Key figure: number of records whose status equals `statut` exactly. */
export function compteStatut(libelle: string, statut: string): Indicateur {
  return { libelle, formule: (fiches) => fiches.filter((fiche) => fiche.statut === statut).length };
}

/** Key figure: number of records. */
export function compteTotal(libelle: string): Indicateur {
  return { libelle, formule: (fiches) => fiches.length };
}

/** Copy of `valeurs` with every computed field of the module evaluated over them. */
export function appliquerCalculs(module: DefinitionModule, valeurs: ValeursFiche): ValeursFiche {
  const resultat: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === "calcule" && champ.calcule) resultat[champ.cle] = champ.calcule(resultat);
  }
  return resultat;
}

/** Key fragments that make a computed field an amount in lists, views, documents and totals. */
const MOTS_CALCULE_MONTANT = ["total", "reste", "valeur", "montant", "cout", "recette"];

/** Whether a field is shown, sorted and (unless `parUnite`) totalled as an amount. */
export function estAffichageMontant(cle: string, type: TypeChamp): boolean {
  if (type === "montant") return true;
  if (type !== "calcule") return false;
  const cleMinuscule = cle.toLowerCase();
  return MOTS_CALCULE_MONTANT.some((mot) => cleMinuscule.includes(mot));
}

/** Whether a totals row adds this field up: an amount that is not a value per unit. */
export function estTotalisable(champ: DefinitionChamp | undefined): boolean {
  return !!champ && !champ.parUnite && estAffichageMontant(champ.cle, champ.type);
}
