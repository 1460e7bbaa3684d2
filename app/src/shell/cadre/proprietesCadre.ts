// What the frame around the screens (header, bars, menus) needs from the root.
import type { DefinitionModule } from "../../records/catalogue/types";
import type { Disposition } from "../../ui/disposition/disposition";
import type { CleEcran } from "../navigation/catalogueEcrans";
import type { DroitsRole } from "../../records/roles/roles";

export type Theme = "clair" | "sombre";

export interface ActionsCadre {
  ouvrirEcran: (ecran: CleEcran, viderPile?: boolean) => void;
  ouvrirModule: (moduleId: string) => void;
  demanderRetour: () => void;
  verrouillerSession: () => void;
  basculerTheme: () => void;
  basculerMenuModules: () => void;
  basculerMenuPlus: () => void;
  fermerMenus: () => void;
  basculerBarreLaterale: () => void;
}

export interface ProprietesCadre {
  disposition: Disposition;
  ecran: CleEcran;
  moduleId: string;
  modules: readonly DefinitionModule[];
  droits: DroitsRole;
  identifiant: string;
  theme: Theme;
  modeSecondaire: boolean;
  /** Screens whose component is present in this build; the others stay out of the menus. */
  ecransPresents: ReadonlySet<CleEcran>;
  menuModulesOuvert: boolean;
  menuPlusOuvert: boolean;
  barreLateralePliee: boolean;
  actions: ActionsCadre;
}

export interface EntreeOutil {
  ecran: CleEcran;
  libelle: string;
  testId?: string;
}

/** The administration and tools entries a menu offers, with that menu's own wording. */
export function entreesOutils(
  p: Pick<ProprietesCadre, "droits" | "modeSecondaire" | "ecransPresents">,
  libelles: Partial<Record<CleEcran, string>>,
  testIds: Partial<Record<CleEcran, string>> = {},
): EntreeOutil[] {
  const ordre: CleEcran[] = ["parametres", "equipe", "journal", "formation", "aide", "apropos"];
  const reserve: Partial<Record<CleEcran, boolean>> = {
    parametres: p.droits.peutGererParametres,
    equipe: p.droits.peutGererEquipe,
    journal: p.droits.peutVoirAudit,
  };
  return ordre
    .filter((ecran) => libelles[ecran] !== undefined && p.ecransPresents.has(ecran))
    .filter((ecran) => reserve[ecran] === undefined || (reserve[ecran] && !p.modeSecondaire))
    .map((ecran) => ({ ecran, libelle: libelles[ecran]!, testId: testIds[ecran] }));
}

export function libelleVerrou(modeSecondaire: boolean, court: boolean): string {
  if (modeSecondaire) return court ? "Déconnexion Wi-Fi" : "Déconnecter la session Wi-Fi";
  return court ? "Verrouiller" : "Verrouiller la session";
}
