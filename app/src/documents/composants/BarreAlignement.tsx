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

interface Bouton {
  testId: string;
  libelle: string;
  changement: AlignementCellule;
  actif: boolean;
}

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

  const groupe = (titre: string, boutons: Bouton[], desactive: boolean) => (
    <div role="group" aria-label={titre} class="doc-groupe-alignement">
      <span>{titre}</span>
      {boutons.map((b) => (
        <button
          key={b.testId}
          type="button"
          class={b.actif ? "doc-bouton actif" : "doc-bouton"}
          aria-pressed={b.actif}
          data-testid={b.testId}
          disabled={desactive}
          onClick={() => appliquer(b.changement)}
        >
          {b.libelle}
        </button>
      ))}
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
        [
          {
            testId: "align-h-left",
            libelle: "Gauche",
            changement: { h: "left" },
            actif: actif.h === "left",
          },
          {
            testId: "align-h-center",
            libelle: "Centré",
            changement: { h: "center" },
            actif: actif.h === "center",
          },
          {
            testId: "align-h-right",
            libelle: "Droite",
            changement: { h: "right" },
            actif: actif.h === "right",
          },
        ],
        !cible,
      )}
      {groupe(
        "Vertical",
        [
          {
            testId: "align-v-top",
            libelle: "Haut",
            changement: { v: "top" },
            actif: actif.v === "top",
          },
          {
            testId: "align-v-middle",
            libelle: "Milieu",
            changement: { v: "middle" },
            actif: actif.v === "middle",
          },
          {
            testId: "align-v-bottom",
            libelle: "Bas",
            changement: { v: "bottom" },
            actif: actif.v === "bottom",
          },
        ],
        !cible,
      )}
      {groupe(
        "Marges",
        [
          {
            testId: "align-pad-compact",
            libelle: "Compact",
            changement: { pad: "compact" },
            actif: actif.pad === "compact",
          },
          {
            testId: "align-pad-normal",
            libelle: "Normal",
            changement: { pad: "normal" },
            actif: actif.pad === "normal",
          },
          {
            testId: "align-pad-confort",
            libelle: "Confort",
            changement: { pad: "confort" },
            actif: actif.pad === "confort",
          },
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
