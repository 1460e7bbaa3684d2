// Key-figure cards above a module list.
import type { Indicateur, ValeursFiche } from "../../records/catalogue/types";
import { formaterMontant } from "../../commun/montants";
import { fichesPourIndicateurs } from "./affichage";

function valeurIndicateur(
  indicateur: Indicateur,
  fiches: readonly ValeursFiche[],
  devise: string,
): string {
  let valeur: number;
  try {
    valeur = indicateur.formule(fiches);
  } catch {
    // A formula never breaks the list over one damaged record.
    valeur = 0;
  }
  return indicateur.estMontant
    ? formaterMontant(valeur, devise)
    : String(Number.isFinite(valeur) ? valeur : 0);
}

interface ValeursGardees {
  indicateurs: readonly Indicateur[];
  devise: string;
  valeurs: string[];
}
const valeursParListe = new WeakMap<readonly ValeursFiche[], ValeursGardees>();

/**
 * Texts of the key figures of a shown list, kept with that list: a search made again
 * gives back the same list (see fichesDesLignes), and its figures are not summed again.
 */
function valeursIndicateurs(
  indicateurs: readonly Indicateur[],
  affichees: readonly ValeursFiche[],
  devise: string,
): string[] {
  const gardees = valeursParListe.get(affichees);
  if (gardees && gardees.indicateurs === indicateurs && gardees.devise === devise)
    return gardees.valeurs;
  const fiches = fichesPourIndicateurs(affichees);
  const valeurs = indicateurs.map((indicateur) => valeurIndicateur(indicateur, fiches, devise));
  valeursParListe.set(affichees, { indicateurs, devise, valeurs });
  return valeurs;
}

export function CartesIndicateurs(props: {
  indicateurs: readonly Indicateur[];
  affichees: readonly ValeursFiche[];
  devise: string;
}) {
  const { indicateurs, affichees, devise } = props;
  const valeurs = valeursIndicateurs(indicateurs, affichees, devise);
  return (
    <div class="cartes-indicateurs">
      {indicateurs.map((indicateur, i) => (
        <div class="carte-indicateur" key={indicateur.libelle}>
          <span class="carte-libelle">{indicateur.libelle}</span>
          <strong class="carte-valeur">{valeurs[i]}</strong>
        </div>
      ))}
    </div>
  );
}
