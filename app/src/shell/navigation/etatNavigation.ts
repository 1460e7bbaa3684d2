// Where the shell stands and how each navigation event moves it, as a pure reducer.
// Opening a place while the module form holds unsaved changes parks the navigation
// until the user confirms (DialogueProtectionSaisie).
import type { CleEcran } from "./catalogueEcrans";
import {
  empilerEndroit,
  endroitPrecedent,
  type EntreeNavigation,
  type PileNavigation,
} from "./pileNavigation";

export type VueModule = "liste" | "formulaire" | "fiche";

/** `formation`: the module opens in training mode (practice asked from a form or the training screen). */
export type ActionNavigation =
  | { type: "ecran"; ecran: CleEcran; viderPile?: boolean }
  | { type: "module"; moduleId: string; formation?: boolean };

export interface EtatNavigation {
  ecran: CleEcran;
  moduleId: string;
  pile: PileNavigation;
  formulaireModifie: boolean;
  vueModule: VueModule;
  actionEnAttente: ActionNavigation | null;
  /** Training mode: part of the navigation so that a switch parked behind the unsaved-changes dialog happens only when confirmed. */
  modeFormation: boolean;
  menuModulesOuvert: boolean;
  menuPlusOuvert: boolean;
  /** Grows on every entry into a screen, so that re-entering the same screen reloads it. */
  numeroEntree: number;
}

export type EvenementNavigation =
  | { type: "naviguer"; action: ActionNavigation }
  | { type: "quitterSansEnregistrer" }
  | { type: "continuerSaisie" }
  | { type: "retour" }
  | { type: "formulaireModifie"; modifie: boolean }
  | { type: "modeFormation"; actif: boolean }
  | { type: "vueModule"; vue: VueModule }
  | { type: "basculerMenuModules" }
  | { type: "basculerMenuPlus" }
  | { type: "fermerMenus" }
  | { type: "recommencer" };

export function etatNavigationInitial(premierModuleId: string): EtatNavigation {
  return {
    ecran: "accueil",
    moduleId: premierModuleId,
    pile: [],
    formulaireModifie: false,
    vueModule: "liste",
    actionEnAttente: null,
    modeFormation: false,
    menuModulesOuvert: false,
    menuPlusOuvert: false,
    numeroEntree: 0,
  };
}

export function endroitActuel(etat: EtatNavigation): EntreeNavigation {
  return etat.ecran === "module"
    ? { ecran: "module", moduleId: etat.moduleId }
    : { ecran: etat.ecran };
}

function executer(etat: EtatNavigation, action: ActionNavigation): EtatNavigation {
  const commun = {
    formulaireModifie: false,
    vueModule: "liste" as const,
    actionEnAttente: null,
    menuModulesOuvert: false,
    menuPlusOuvert: false,
    numeroEntree: etat.numeroEntree + 1,
  };
  if (action.type === "module") {
    const destination: EntreeNavigation = { ecran: "module", moduleId: action.moduleId };
    return {
      ...etat,
      ...commun,
      pile: empilerEndroit(etat.pile, endroitActuel(etat), destination),
      ecran: "module",
      moduleId: action.moduleId,
      modeFormation: etat.modeFormation || action.formation === true,
    };
  }
  const pile =
    action.viderPile || action.ecran === "accueil"
      ? []
      : empilerEndroit(etat.pile, endroitActuel(etat), { ecran: action.ecran });
  return { ...etat, ...commun, pile, ecran: action.ecran };
}

export function reduireNavigation(
  etat: EtatNavigation,
  evenement: EvenementNavigation,
): EtatNavigation {
  switch (evenement.type) {
    case "naviguer":
      if (etat.ecran === "module" && etat.formulaireModifie) {
        return {
          ...etat,
          actionEnAttente: evenement.action,
          menuModulesOuvert: false,
          menuPlusOuvert: false,
        };
      }
      return executer(etat, evenement.action);
    case "quitterSansEnregistrer":
      return etat.actionEnAttente ? executer(etat, etat.actionEnAttente) : etat;
    case "continuerSaisie":
      return { ...etat, actionEnAttente: null };
    case "retour": {
      const retour = endroitPrecedent(etat.pile, endroitActuel(etat));
      if (!retour) return etat;
      const { precedent } = retour;
      return {
        ...etat,
        pile: retour.pile,
        ecran: precedent.ecran,
        moduleId:
          precedent.ecran === "module" && precedent.moduleId ? precedent.moduleId : etat.moduleId,
        numeroEntree: etat.numeroEntree + 1,
      };
    }
    case "formulaireModifie":
      return etat.formulaireModifie === evenement.modifie
        ? etat
        : { ...etat, formulaireModifie: evenement.modifie };
    case "modeFormation":
      return etat.modeFormation === evenement.actif
        ? etat
        : { ...etat, modeFormation: evenement.actif };
    case "vueModule":
      return etat.vueModule === evenement.vue ? etat : { ...etat, vueModule: evenement.vue };
    case "basculerMenuModules":
      return { ...etat, menuModulesOuvert: !etat.menuModulesOuvert, menuPlusOuvert: false };
    case "basculerMenuPlus":
      return { ...etat, menuPlusOuvert: !etat.menuPlusOuvert, menuModulesOuvert: false };
    case "fermerMenus":
      return etat.menuModulesOuvert || etat.menuPlusOuvert
        ? { ...etat, menuModulesOuvert: false, menuPlusOuvert: false }
        : etat;
    case "recommencer":
      return { ...etatNavigationInitial(etat.moduleId), numeroEntree: etat.numeroEntree + 1 };
  }
}
