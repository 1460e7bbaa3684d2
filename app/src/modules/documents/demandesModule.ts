// Document requests built from a module's records: the list state (or a
// selection), the single-record sheet and the blank field form. Pure.

import { lireNombre } from "../../records/catalogue/regles";
import type {
  DefinitionChamp,
  DefinitionModule,
  ValeursFiche,
} from "../../records/catalogue/types";
import { estAffichageMontant, estTotalisable } from "../../records/catalogue";
import { formaterMontant } from "../../commun/montants";
import {
  alignementEffectif,
  cleCellule,
  CLE_LIGNE_ENTETE,
  type ProfilAlignementTableau,
} from "../../documents/preferences/alignement";
import { taillePoliceTableau } from "../../documents/pdf/definitionTableau";
import { geometriePage } from "../../documents/preferences/geometrie";
import type { DemandeDocumentA4, Orientation, StructureDocument } from "../../documents/types";

/** Text of a stored value for a document cell; empty when missing. */
function texteValeur(valeur: unknown): string {
  if (valeur === null || valeur === undefined) return "";
  if (typeof valeur === "object") {
    try {
      return JSON.stringify(valeur) ?? "";
    } catch {
      return "";
    }
  }
  return String(valeur);
}

function champ(module: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return module.champs.find((c) => c.cle === cle);
}

function estColonneMontant(module: DefinitionModule, cle: string): boolean {
  const definition = champ(module, cle);
  return !!definition && estAffichageMontant(definition.cle, definition.type);
}

/** Columns of a list document: the list columns (6 in portrait), topped up with other fields in landscape (9). */
export function colonnesDocumentListe(
  module: DefinitionModule,
  orientation: Orientation,
): string[] {
  const max = geometriePage(orientation).maxColonnes;
  const colonnes = module.colonnes.slice(0, max);
  if (orientation !== "landscape") return colonnes;
  for (const definition of module.champs) {
    if (colonnes.length >= max) break;
    if (definition.type === "textarea" || colonnes.includes(definition.cle)) continue;
    colonnes.push(definition.cle);
  }
  return colonnes;
}

/** Reference of a document about one record: its first list column, else the start of its id. */
export function referenceFiche(module: DefinitionModule, fiche: ValeursFiche): string {
  const premiere = module.colonnes[0];
  const valeur = premiere ? texteValeur(fiche[premiere]).trim() : "";
  return valeur || texteValeur(fiche.id).slice(0, 8);
}

export interface ParametresDemandeListe {
  module: DefinitionModule;
  /** Records as listed (after search and filter, in display order), or the shown selection. */
  fiches: readonly ValeursFiche[];
  /** "État — <nom>" for the preview, "<nom> — Sélection" for a selection export. */
  titre: string;
  orientation: Orientation;
  structure: StructureDocument;
  devise: string;
  profil: ProfilAlignementTableau;
  /** Today, JJ/MM/AAAA. */
  dateDocument: string;
}

/** Row keys that have a setting of their own for a cell of one of these columns. */
function lignesAvecReglage(profil: ProfilAlignementTableau, colonnes: string[]): Set<string> {
  const lignes = new Set<string>();
  for (const cle of Object.keys(profil.cellules))
    for (const colonne of colonnes) {
      const suffixe = cleCellule("", colonne);
      if (cle.endsWith(suffixe)) lignes.add(cle.slice(0, cle.length - suffixe.length));
    }
  return lignes;
}

/** Request of a list document (preview, print, selection export). */
export function construireDemandeListe(p: ParametresDemandeListe): DemandeDocumentA4 {
  const colonnes = colonnesDocumentListe(p.module, p.orientation);
  const montants = colonnes.map((cle) => estColonneMontant(p.module, cle));
  const types = colonnes.map((cle) => champ(p.module, cle)?.type ?? "texte");

  const lignes = p.fiches.map((fiche) =>
    colonnes.map((cle, c) =>
      montants[c] ? formaterMontant(fiche[cle] ?? 0, p.devise) : texteValeur(fiche[cle]),
    ),
  );

  // Amounts per unit (a price per m²) are left empty: their sum would read like a price.
  const totalisables = colonnes.map((cle) => estTotalisable(champ(p.module, cle)));
  let ligneTotaux: string[] | undefined;
  if (totalisables.some(Boolean) && p.fiches.length > 1) {
    ligneTotaux = colonnes.map((cle, c) => {
      if (c === 0) return `TOTAL (${p.fiches.length})`;
      if (!totalisables[c]) return "";
      const somme = p.fiches.reduce((total, fiche) => total + lireNombre(fiche[cle]), 0);
      return formaterMontant(somme, p.devise);
    });
  }

  const alignementsEntetes = colonnes.map((cle, c) =>
    alignementEffectif(p.profil, CLE_LIGNE_ENTETE, cle, types[c]),
  );
  // Thousands of rows: a row with no cell setting of its own shares its columns' alignments.
  const lignesReglees = lignesAvecReglage(p.profil, colonnes);
  const alignementsColonnes = colonnes.map((cle, c) =>
    alignementEffectif(p.profil, "", cle, types[c]),
  );
  return {
    titre: p.titre,
    reference: p.fiches.length === 1 ? referenceFiche(p.module, p.fiches[0]) : undefined,
    dateDocument: p.dateDocument,
    structure: p.structure,
    entetes: colonnes.map((cle) => champ(p.module, cle)?.libelle ?? cle),
    lignes,
    ligneTotaux,
    alignementsEntetes,
    alignements: alignementsEntetes.map((a) => a.h),
    alignementsCellules: p.fiches.map((fiche) => {
      const cleLigne = texteValeur(fiche.id);
      if (!lignesReglees.has(cleLigne)) return alignementsColonnes;
      return colonnes.map((cle, c) => alignementEffectif(p.profil, cleLigne, cle, types[c]));
    }),
    densiteTableau: p.profil.densiteGlobale,
    signable: true,
    orientation: p.orientation,
  };
}

export interface ParametresDemandeFiche {
  module: DefinitionModule;
  fiche: ValeursFiche;
  orientation: Orientation;
  structure: StructureDocument;
  devise: string;
  dateDocument: string;
}

/** Request of the single-record sheet: label/value pairs, two columns in portrait, four in landscape. */
export function construireDemandeFiche(p: ParametresDemandeFiche): DemandeDocumentA4 {
  const paires = p.module.champs.map((definition): [string, string] => {
    const valeur = p.fiche[definition.cle];
    if (estAffichageMontant(definition.cle, definition.type)) {
      return [definition.libelle, formaterMontant(valeur ?? 0, p.devise)];
    }
    return [definition.libelle, texteValeur(valeur).trim() || "—"];
  });
  const commun = {
    titre: p.module.objetCentral,
    reference: referenceFiche(p.module, p.fiche),
    dateDocument: p.dateDocument,
    structure: p.structure,
    densiteTableau: "normal",
    signable: true,
    orientation: p.orientation,
  } as const;
  if (p.orientation === "landscape") {
    const moitie = Math.ceil(paires.length / 2);
    const lignes = Array.from({ length: moitie }, (_, i) => [
      ...paires[i],
      ...(paires[i + moitie] ?? ["", ""]),
    ]);
    return {
      ...commun,
      entetes: ["Rubrique", "Information", "Rubrique", "Information"],
      lignes,
      alignements: ["left", "left", "left", "left"],
      largeursColonnes: ["19%", "31%", "19%", "31%"],
    };
  }
  return {
    ...commun,
    entetes: ["Rubrique", "Information enregistrée"],
    lignes: paires.map((paire) => [...paire]),
    alignements: ["left", "left"],
    largeursColonnes: ["34%", "66%"],
  };
}

/** Request of the blank field form: numbered empty rows under the module's main fields. */
export function construireDemandeFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation,
  dateDocument: string,
): DemandeDocumentA4 {
  const g = geometriePage(orientation);
  const champs = module.champs.filter((c) => c.type !== "calcule").slice(0, g.maxChampsVierge);
  const titre = `Fiche de saisie vierge — ${module.nom}`;
  const entetes = ["Repère", ...champs.map((c) => c.libelle), "Reporté", "Réf. app"];
  const nombreLignes = lignesFicheVierge(structure, orientation, titre, entetes);
  return {
    titre,
    dateDocument,
    structure,
    entetes,
    lignes: Array.from({ length: nombreLignes }, (_, i) => [
      String(i + 1),
      ...champs.map(() => ""),
      "[ ]",
      "",
    ]),
    densiteTableau: "normal",
    hauteurLigneMinPt: HAUTEUR_LIGNE_VIERGE_PT,
    signable: false,
    orientation,
  };
}

/** A blank-form row is 8.5 mm high: room to write by hand (1 mm = 72 / 25.4 pt). */
export const HAUTEUR_LIGNE_VIERGE_PT = (8.5 * 72) / 25.4;

/** Lines a text takes in a width, from an average glyph width (a share of the font size). */
function lignesEstimees(
  texte: string,
  taillePt: number,
  largeurPt: number,
  chasse: number,
): number {
  return Math.max(1, Math.ceil((texte.length * taillePt * chasse) / Math.max(1, largeurPt)));
}

/**
 * How many blank rows fill the page under the organisation band, the title and the
 * header row. Their heights are estimated from the texts (line heights and average
 * glyph widths of the PDF's fonts, measured on rendered forms), a little generously:
 * a row too many would start a second page.
 */
export function lignesFicheVierge(
  structure: StructureDocument,
  orientation: Orientation,
  titre: string,
  entetes: readonly string[],
): number {
  const g = geometriePage(orientation);
  const lignes = (texte: string | undefined) =>
    (texte ?? "").split("\n").filter((l) => l.trim() !== "").length;
  const lignesOrganisation = lignes(structure.nomOrganisme) + (structure.niveaux?.length ?? 0);
  // Legal lines, then "Date : …".
  const lignesMeta = lignes(structure.mentionsDroite) + 1;
  const logo = structure.afficherLogo && structure.logoDataUrl ? 54 : 0;
  const bandeau = 62 + Math.max(lignesOrganisation * 11.2, lignesMeta * 10.4, logo);
  const hauteurTitre = 12 + 16.2 * lignesEstimees(titre.toUpperCase(), 13.5, g.largeurUtilePt, 0.7);
  const taille = taillePoliceTableau(orientation, entetes.length);
  const largeurColonne = g.largeurUtilePt / Math.max(1, entetes.length) - 10;
  const lignesEntete = Math.max(
    ...entetes.map((e) => lignesEstimees(e, taille, largeurColonne, 0.6)),
  );
  const hauteurEntete = 11 + lignesEntete * taille * 1.2;
  const disponible = g.hauteurPt - g.margePt - 42 - bandeau - hauteurTitre - hauteurEntete - 4;
  return Math.max(1, Math.floor(disponible / HAUTEUR_LIGNE_VIERGE_PT));
}
