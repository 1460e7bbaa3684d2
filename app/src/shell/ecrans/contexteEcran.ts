// What the root gives every screen it hosts: the current account and its rights,
// the organisation record, and the navigation and refresh callbacks.
import type { JSX } from "preact";
import type { EnvoiMutationExterne } from "../../modules/ecran/mutationsExternes";
import type { ValeursFiche } from "../../records/catalogue/types";
import type { InvitationEquipe } from "../../lan/invitations/invitation";
import type { ProprietesLanEquipe } from "../../lan/principal/EquipeWifi";
import type { DefinitionModule } from "../../records/catalogue/types";
import type { ComptesFiches } from "../demarrage/compterFiches";
import type { CleEcran } from "../navigation/catalogueEcrans";
import type { VueModule } from "../navigation/etatNavigation";
import type { StructureOrganisation } from "../parametres/structure";
import type { DroitsRole } from "../../records/roles/roles";
import type { CompteUtilisateur } from "../securite/compte";

/** What a collaborator's device gives its screens instead of the local store. */
export interface DonneesSecondaires {
  /** The owner's tables with this device's pending changes laid over them. */
  tables: Readonly<Record<string, readonly ValeursFiche[] | undefined>>;
  envoyerMutation: EnvoiMutationExterne;
  enLigne: boolean;
}

export interface ContexteEcran {
  compte: CompteUtilisateur;
  comptes: readonly CompteUtilisateur[];
  droits: DroitsRole;
  structure: StructureOrganisation;
  modules: readonly DefinitionModule[];
  /** Definition of the module shown when the current screen is `module`. */
  moduleCourant: DefinitionModule;
  comptesFiches: ComptesFiches;
  modeFormation: boolean;
  modeSecondaire: boolean;
  /** Present on a collaborator's device only. */
  secondaire?: DonneesSecondaires;
  telephone: boolean;
  ecransPresents: ReadonlySet<CleEcran>;
  ouvrirEcran: (ecran: CleEcran, viderPile?: boolean) => void;
  ouvrirModule: (moduleId: string) => void;
  /** Resolves with a French message when the counts could not be read. */
  recompterFiches: () => Promise<string | void>;
  relireComptes: () => Promise<string | void>;
  adopterStructure: (structure: StructureOrganisation) => void;
  invitations: readonly InvitationEquipe[];
  /** The LAN half of the team screen (principal mode). */
  lanEquipe?: ProprietesLanEquipe;
  adopterInvitations: (liste: InvitationEquipe[]) => void;
  signalerFormulaireModifie: (modifie: boolean) => void;
  /** The module screen's view and its title (window title). */
  signalerVueModule: (vue: VueModule, titre?: string) => void;
  entrainerFormulaire: (moduleId: string) => void;
  activerModeFormation: (actif: boolean) => void;
  donneesModifiees: () => void;
}

export type RenduEcran = (contexte: ContexteEcran) => JSX.Element;
