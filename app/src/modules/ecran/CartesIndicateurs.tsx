// Key-figure cards above a module list.
import { useMemo } from "preact/hooks";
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

export function CartesIndicateurs(props: {
  indicateurs: readonly Indicateur[];
  affichees: readonly ValeursFiche[];
  devise: string;
}) {
  const { indicateurs, affichees, devise } = props;
  const valeurs = useMemo(() => {
    const fiches = fichesPourIndicateurs(affichees);
    return indicateurs.map((indicateur) => valeurIndicateur(indicateur, fiches, devise));
  }, [indicateurs, affichees, devise]);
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
