// Placement of form fields: rows of at most four fields with a percentage
// width each on wide screens, and half/full columns on phones.
import type { DefinitionChamp } from "../../records/catalogue";
import { presentationChamp } from "./presentationChamp";
import { type ProfilLargeur, profilLargeurChamp } from "./profilLargeur";

export interface PlacementChamp {
  cle: string;
  profil: ProfilLargeur;
  poidsBase: number;
  pourcentage: number;
  ligneIndex: number;
}

export type ColonneMobile = "half" | "full";

const CHAMPS_MAX_PAR_LIGNE = 4;
const POIDS_LIGNE = 100;
const POIDS_MAX_REMONTEE = 115;
const POIDS_MAX_ISOLE = 30;
const POURCENTAGE_MIN = 10;

interface ChampLigne {
  cle: string;
  profil: ProfilLargeur;
  poidsBase: number;
}

const somme = (ligne: readonly ChampLigne[]): number => ligne.reduce((t, c) => t + c.poidsBase, 0);

/** Integer percentages of one row, proportional to the weights and summing to 100. */
export function repartirPourcentages(poids: readonly number[]): number[] {
  const n = poids.length;
  if (n === 0) return [];
  if (n === 1) return [100];
  const total = poids.reduce((t, p) => t + p, 0);
  if (total <= 0) {
    const part = Math.floor(100 / n);
    return poids.map((_, i) => (i === 0 ? 100 - part * (n - 1) : part));
  }
  if (total === 100) return [...poids];

  const parts = poids.map((p) => Math.floor((p * 100) / total));
  // Remainders of p × 100 / total compared as integers when weights are whole.
  const restes = poids.map((p, i) => p * 100 - parts[i] * total);
  const valeurs = parts.map((p) => Math.max(p, POURCENTAGE_MIN));
  let cumul = valeurs.reduce((t, v) => t + v, 0);
  const indices = poids.map((_, i) => i);

  if (cumul < 100) {
    const ordre = [...indices].sort(
      (a, b) => restes[b] - restes[a] || poids[b] - poids[a] || a - b,
    );
    for (let pas = 0; cumul < 100; pas++) {
      valeurs[ordre[pas % n]] += 1;
      cumul += 1;
    }
  } else if (cumul > 100) {
    // Keeps taking back until the row fits or every field is at the minimum: a cap on
    // the number of visits would leave extreme weights (1, 1, 1, 96) at 122 %.
    const ordre = [...indices].sort((a, b) => valeurs[b] - valeurs[a] || a - b);
    for (let visite = 0; cumul > 100 && valeurs.some((v) => v > POURCENTAGE_MIN); visite++) {
      const i = ordre[visite % n];
      if (valeurs[i] > POURCENTAGE_MIN) {
        valeurs[i] -= 1;
        cumul -= 1;
      }
    }
  }
  return valeurs;
}

function construireLignes(champs: readonly DefinitionChamp[]): ChampLigne[][] {
  const lignes: ChampLigne[][] = [];
  let courante: ChampLigne[] = [];
  const fermer = () => {
    if (courante.length > 0) lignes.push(courante);
    courante = [];
  };
  for (const champ of champs) {
    const element = { cle: champ.cle, ...profilLargeurChamp(champ) };
    if (element.poidsBase >= POIDS_LIGNE) {
      fermer();
      lignes.push([element]);
      continue;
    }
    const deborde = somme(courante) + element.poidsBase > POIDS_LIGNE;
    if (courante.length > 0 && (deborde || courante.length >= CHAMPS_MAX_PAR_LIGNE)) fermer();
    courante.push(element);
  }
  fermer();
  return lignes;
}

/** A lone narrow field joins the row above, or takes that row's last field as company. */
function reequilibrer(lignes: ChampLigne[][]): void {
  let i = 1;
  while (i < lignes.length) {
    const ligne = lignes[i];
    const precedente = lignes[i - 1];
    const isole = ligne.length === 1 && ligne[0].poidsBase <= POIDS_MAX_ISOLE;
    if (isole && precedente.length > 0 && precedente[0].poidsBase < POIDS_LIGNE) {
      const remonte =
        precedente.length < CHAMPS_MAX_PAR_LIGNE &&
        somme(precedente) + ligne[0].poidsBase <= POIDS_MAX_REMONTEE;
      if (remonte) {
        precedente.push(ligne[0]);
        lignes.splice(i, 1);
        continue;
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop() as ChampLigne);
    }
    i++;
  }
}

/** Row and percentage of every field, keyed by field key. */
export function agencerFormulaire(
  champs: readonly DefinitionChamp[],
): Record<string, PlacementChamp> {
  const lignes = construireLignes(champs);
  reequilibrer(lignes);
  const placement: Record<string, PlacementChamp> = {};
  lignes.forEach((ligne, ligneIndex) => {
    const pourcentages = repartirPourcentages(ligne.map((c) => c.poidsBase));
    ligne.forEach((c, i) => {
      placement[c.cle] = { ...c, pourcentage: pourcentages[i], ligneIndex };
    });
  });
  return placement;
}

/** Phone columns: fields that may take half the width are paired with their neighbour. */
export function colonnesMobiles(
  champs: readonly DefinitionChamp[],
  devise = "FCFA",
): Record<string, ColonneMobile> {
  const colonnes: Record<string, ColonneMobile> = {};
  let enAttente: string | undefined;
  for (const champ of champs) {
    if (presentationChamp(champ, devise).compatibleDemiColonne) {
      if (enAttente === undefined) {
        enAttente = champ.cle;
      } else {
        colonnes[enAttente] = "half";
        colonnes[champ.cle] = "half";
        enAttente = undefined;
      }
    } else {
      if (enAttente !== undefined) colonnes[enAttente] = "full";
      enAttente = undefined;
      colonnes[champ.cle] = "full";
    }
  }
  if (enAttente !== undefined) colonnes[enAttente] = "full";
  return colonnes;
}
