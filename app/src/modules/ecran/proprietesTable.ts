// What both list tables receive from the module screen.
import type { CibleAlignement, ProfilAlignementTableau } from "../../documents";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { texteValeur, type FicheIndexee } from "./recherche";
import type { EtatTri } from "./tri";

export interface ProprietesTable {
  module: DefinitionModule;
  /** Shown records, already searched, filtered and sorted. */
  lignes: readonly FicheIndexee[];
  /** Every loaded record: the widths of the columns never cut follow them. */
  fichesChargees?: readonly FicheIndexee[];
  tri: EtatTri | null;
  selection: ReadonlySet<string>;
  devise: string;
  peutEcrire: boolean;
  onTrier: (colonne: string) => void;
  onBasculerSelection: (id: string) => void;
  onToutSelectionner: () => void;
  onOuvrir: (fiche: ValeursFiche) => void;
  onModifier: (fiche: ValeursFiche) => void;
  onActions: (fiche: ValeursFiche) => void;
  /** Alignment of the wide table's cells and the clicks that target them. */
  alignement?: AlignementTable;
}

export interface AlignementTable {
  profil: ProfilAlignementTableau;
  barreOuverte: boolean;
  cible: CibleAlignement | null;
  /** A cell is targeted: by a click while the toolbar is open, or by a double click (`ouvrir`). */
  onCibler: (cible: CibleAlignement, ouvrir: boolean) => void;
}

export function idFiche(fiche: ValeursFiche): string {
  return texteValeur(fiche.id);
}
