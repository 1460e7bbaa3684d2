// Rules of the alignment toolbar of a module list: what is targeted, how a
// button press changes the profile, and the texts around it. Pure.

import {
  alignementEffectif,
  alignerCellule,
  alignerColonne,
  changerDensite,
  CLE_LIGNE_ENTETE,
  nombreReglagesAlignement,
  type AlignementComplet,
  type ProfilAlignementTableau,
} from "../preferences/alignement";
import type { AlignementCellule, Densite } from "../types";

export type PorteeAlignement = "cellule" | "colonne";

/** The cell or header the toolbar acts on. */
export interface CibleAlignement {
  /** Record id, or "__header__" for the header row. */
  cleLigne: string;
  cleChamp: string;
  estEntete: boolean;
  libelleColonne: string;
  /** Place of the row in the displayed list, from 1 (0 for the header). */
  numeroLigne: number;
  typeChamp: string;
}

/** Target of a click on a header cell (scope "colonne"). */
export function cibleEntete(
  cleChamp: string,
  libelleColonne: string,
  typeChamp: string,
): CibleAlignement {
  return {
    cleLigne: CLE_LIGNE_ENTETE,
    cleChamp,
    estEntete: true,
    libelleColonne,
    numeroLigne: 0,
    typeChamp,
  };
}

/** Target of a click on a body cell (scope "cellule"); `numeroLigne` counts from 1. */
export function cibleCellule(
  idFiche: string,
  cleChamp: string,
  libelleColonne: string,
  typeChamp: string,
  numeroLigne: number,
): CibleAlignement {
  return { cleLigne: idFiche, cleChamp, estEntete: false, libelleColonne, numeroLigne, typeChamp };
}

/** "En-tête · <column>", "Ligne <n> · <column>" or the invitation to click. */
export function libelleCible(cible: CibleAlignement | null): string {
  if (!cible) return "Cliquez sur une cellule du tableau";
  return cible.estEntete
    ? `En-tête · ${cible.libelleColonne}`
    : `Ligne ${cible.numeroLigne} · ${cible.libelleColonne}`;
}

/** Text of the list toolbar button. */
export function libelleBoutonAlignement(profil: ProfilAlignementTableau): string {
  const n = nombreReglagesAlignement(profil);
  return n > 0 ? `Alignement (${n})` : "Alignement";
}

/** Tooltip of a header cell of the wide table. */
export function infobulleEntete(barreOuverte: boolean): string {
  return barreOuverte
    ? "Cliquer pour aligner cette colonne"
    : "Cliquer pour trier (double-clic pour aligner)";
}

/** Buttons shown active: the target's effective alignment, or left / middle / table density without target. */
export function alignementActif(
  profil: ProfilAlignementTableau,
  cible: CibleAlignement | null,
): AlignementComplet {
  if (!cible) return { h: "left", v: "middle", pad: profil.densiteGlobale };
  return alignementEffectif(profil, cible.cleLigne, cible.cleChamp, cible.typeChamp);
}

/**
 * Profile after a button press. Without a target only a padding press counts,
 * and it sets the table density; with one, the change goes into the column entry
 * (scope "colonne") or into the cell's own entry (scope "cellule", the header's
 * own entry for a header target).
 */
export function appliquerReglage(
  profil: ProfilAlignementTableau,
  cible: CibleAlignement | null,
  portee: PorteeAlignement,
  changement: AlignementCellule,
): ProfilAlignementTableau {
  if (!cible) return changement.pad ? changerDensite(profil, changement.pad as Densite) : profil;
  if (portee === "colonne") return alignerColonne(profil, cible.cleChamp, changement);
  return alignerCellule(profil, cible.cleLigne, cible.cleChamp, changement);
}

/**
 * Target taken when the toolbar opens without one: the first displayed record
 * in the first list column, scope "cellule", row 1; null when the list is empty.
 */
export function cibleOuverture(
  colonnes: readonly { cle: string; libelle: string; type: string }[],
  fichesAffichees: readonly { id?: unknown }[],
): CibleAlignement | null {
  const colonne = colonnes[0];
  const fiche = fichesAffichees[0];
  if (!colonne || !fiche) return null;
  return cibleCellule(String(fiche.id ?? ""), colonne.cle, colonne.libelle, colonne.type, 1);
}
