// Alignment toolbar of a module list. The module screen owns the target and the
// scope (set by clicks on its table) and mounts this bar above the wide table;
// the bar stores every change at once and hands the stored profile back.

import {
  memoriserProfilAlignement,
  reinitialiserProfilAlignement,
  type ProfilAlignementTableau,
} from "../preferences/alignement";
import type { AlignementCellule } from "../types";
import {
  alignementActif,
  appliquerReglage,
  libelleCible,
  type CibleAlignement,
  type PorteeAlignement,
} from "./cibleAlignement";
import "./documents.css";

export interface ProprietesBarreAlignement {
  idModule: string;
  profil: ProfilAlignementTableau;
  cible: CibleAlignement | null;
  portee: PorteeAlignement;
  onChangerPortee: (portee: PorteeAlignement) => void;
  /** Receives the profile just stored. */
  onChangerProfil: (profil: ProfilAlignementTableau) => void;
}

/** A value of one setting of the bar, with its button's label. */
type Option<K extends keyof AlignementCellule> = [NonNullable<AlignementCellule[K]>, string];

export function BarreAlignement({
  idModule,
  profil,
  cible,
  portee,
  onChangerPortee,
  onChangerProfil,
}: ProprietesBarreAlignement) {
  const actif = alignementActif(profil, cible);
  const appliquer = (changement: AlignementCellule) => {
    const nouveau = appliquerReglage(profil, cible, portee, changement);
    if (nouveau !== profil) onChangerProfil(memoriserProfilAlignement(idModule, nouveau));
  };

  // One button per value of a setting; its test id is "align-<setting>-<value>".
  const groupe = <K extends keyof AlignementCellule>(
    titre: string,
    reglage: K,
    options: Option<K>[],
    desactive: boolean,
  ) => (
    <div role="group" aria-label={titre} class="doc-groupe-alignement">
      <span>{titre}</span>
      {options.map(([valeur, libelle]) => {
        const enCours = actif[reglage] === valeur;
        const changement: AlignementCellule = {};
        changement[reglage] = valeur;
        return (
          <button
            key={valeur}
            type="button"
            class={enCours ? "doc-bouton actif" : "doc-bouton"}
            aria-pressed={enCours}
            data-testid={`align-${reglage}-${valeur}`}
            disabled={desactive}
            onClick={() => appliquer(changement)}
          >
            {libelle}
          </button>
        );
      })}
    </div>
  );

  return (
    <div
      role="toolbar"
      aria-label="Alignement et espacement des cellules du tableau"
      data-testid="barre-alignement-cellules"
      class="doc-barre-alignement"
    >
      <span class="doc-cible" data-testid="align-cible-label">
        {libelleCible(cible)}
      </span>
      <div role="group" aria-label="Portée" class="doc-groupe-alignement">
        <span>Portée</span>
        {(["cellule", "colonne"] as const).map((p) => (
          <button
            key={p}
            type="button"
            class={portee === p ? "doc-bouton actif" : "doc-bouton"}
            aria-pressed={portee === p}
            data-testid={`align-portee-${p}`}
            onClick={() => onChangerPortee(p)}
          >
            {p === "cellule" ? "Cellule" : "Colonne"}
          </button>
        ))}
      </div>
      {groupe(
        "Horizontal",
        "h",
        [
          ["left", "Gauche"],
          ["center", "Centré"],
          ["right", "Droite"],
        ],
        !cible,
      )}
      {groupe(
        "Vertical",
        "v",
        [
          ["top", "Haut"],
          ["middle", "Milieu"],
          ["bottom", "Bas"],
        ],
        !cible,
      )}
      {groupe(
        "Marges",
        "pad",
        [
          ["compact", "Compact"],
          ["normal", "Normal"],
          ["confort", "Confort"],
        ],
        false,
      )}
      <button
        type="button"
        class="doc-bouton"
        data-testid="align-reset"
        onClick={() => onChangerProfil(reinitialiserProfilAlignement(idModule))}
      >
        Réinitialiser
      </button>
    </div>
  );
}
