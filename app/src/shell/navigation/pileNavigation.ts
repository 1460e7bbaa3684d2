// Back stack of the shell: places visited, oldest first, at most 40 kept.
import type { CleEcran } from "./catalogueEcrans";

export interface EntreeNavigation {
  ecran: CleEcran;
  moduleId?: string;
  sousRubrique?: string;
}

export type PileNavigation = readonly EntreeNavigation[];

export const LIMITE_PILE_NAVIGATION = 40;

/** Two entries are the same place; a missing module or sub-section counts as "". */
export function estMemeEndroit(a: EntreeNavigation, b: EntreeNavigation): boolean {
  return (
    a.ecran === b.ecran &&
    (a.moduleId ?? "") === (b.moduleId ?? "") &&
    (a.sousRubrique ?? "") === (b.sousRubrique ?? "")
  );
}

/** Push rule: the current place is remembered unless the destination is that same place. */
export function empilerEndroit(
  pile: PileNavigation,
  actuel: EntreeNavigation,
  destination: EntreeNavigation,
): PileNavigation {
  if (estMemeEndroit(actuel, destination)) return pile;
  const suivante = [...pile, { ...actuel }];
  return suivante.length > LIMITE_PILE_NAVIGATION
    ? suivante.slice(-LIMITE_PILE_NAVIGATION)
    : suivante;
}

export interface ResultatRetour {
  precedent: EntreeNavigation;
  pile: PileNavigation;
}

/** Back rule: where a back request leads from `actuel`, or null when there is nowhere to go. */
export function endroitPrecedent(
  pile: PileNavigation,
  actuel: EntreeNavigation,
): ResultatRetour | null {
  if (pile.length > 0) {
    return { precedent: pile[pile.length - 1], pile: pile.slice(0, -1) };
  }
  if (actuel.sousRubrique) {
    const sansSousRubrique: EntreeNavigation = { ecran: actuel.ecran };
    if (actuel.moduleId !== undefined) sansSousRubrique.moduleId = actuel.moduleId;
    return { precedent: sansSousRubrique, pile };
  }
  if (actuel.ecran !== "accueil") return { precedent: { ecran: "accueil" }, pile };
  return null;
}
