// Widths of the list columns whose text must never be cut: the record's reference,
// dates, quantities and amounts get at least the width of their widest text, measured
// in the cells' own font; the free-text columns share what is left and are the ones
// shortened with "…". Widths follow every loaded record, so a search does not move them.
import type { RefObject } from "preact";
import { useLayoutEffect, useState } from "preact/hooks";
import { formaterMontant, nombreOuZero } from "../../commun/montants";
import type { FicheIndexee } from "./recherche";
import { texteValeur } from "./recherche";

/** Width given to a free-text column before the table scrolls sideways instead. */
export const LARGEUR_MIN_TEXTE_LIBRE = 96;
/** Key of the actions column's width, measured when asked for. */
export const CLE_ACTIONS = "__actions__";
/** Least width of a figure column, so that a short quantity still shows its header's start. */
const LARGEUR_MIN_CHIFFRE = 64;

export interface ColonneChiffre {
  cle: string;
  /** Texts of the column's cells: the widest of them decides. */
  textes: readonly string[];
  /** Texts shown in bold in the same column (the totals row). */
  textesGras?: readonly string[];
  /** Mark shown before the text of an example record (class and text of the badge). */
  badge?: { classe: string; texte: string };
}

/**
 * The texts a column's width depends on: for an amount, the largest and the smallest
 * value as shown (the most digits, the minus sign); otherwise the longest texts.
 */
export function textesDeterminants(
  lignes: readonly FicheIndexee[],
  cle: string,
  montant: boolean,
  devise: string,
  nombre = 12,
): string[] {
  if (lignes.length === 0) return [];
  if (montant) {
    let min = Infinity;
    let max = -Infinity;
    for (const { fiche } of lignes) {
      const valeur = Math.round(nombreOuZero(fiche[cle]));
      if (valeur < min) min = valeur;
      if (valeur > max) max = valeur;
    }
    return [...new Set([formaterMontant(max, devise), formaterMontant(min, devise)])];
  }
  let plusLong = 0;
  const textes: string[] = new Array(lignes.length);
  for (let i = 0; i < lignes.length; i++) {
    textes[i] = texteValeur(lignes[i].fiche[cle]);
    if (textes[i].length > plusLong) plusLong = textes[i].length;
  }
  // In a proportional font a text one character shorter can still be the widest.
  const retenus = new Set<string>();
  for (const texte of textes) {
    if (texte.length >= plusLong - 1) retenus.add(texte);
    if (retenus.size >= nombre) break;
  }
  return [...retenus];
}

/** Columns never cut: the record's reference (first column), dates, quantities, amounts. */
export function estColonneChiffre(rang: number, type: string, montant: boolean): boolean {
  return rang === 0 || montant || type === "date" || type === "entier";
}

/** Whether any loaded record is an example (its reference cell then holds the badge). */
export function contientExemple(lignes: readonly FicheIndexee[]): boolean {
  return lignes.some((l) => l.fiche.est_exemple === true);
}

function mesurer(
  table: HTMLTableElement,
  colonnes: readonly ColonneChiffre[],
  padMin: number,
  avecActions: boolean,
): Map<string, number> | null {
  const hote = table.querySelector<HTMLElement>("tbody td:not(.cellule-choix)");
  if (!hote) return null;
  const style = getComputedStyle(hote);
  const padding = Math.max(
    (parseFloat(style.paddingLeft) || 0) + (parseFloat(style.paddingRight) || 0),
    2 * padMin,
  );
  const sonde = document.createElement("span");
  sonde.style.cssText =
    "position:absolute;left:0;top:0;visibility:hidden;white-space:nowrap;padding:0;margin:0";
  hote.appendChild(sonde);
  const largeurs = new Map<string, number>();
  let mesure = false;
  try {
    for (const colonne of colonnes) {
      let largeur = 0;
      const essayer = (texte: string, gras: boolean, avecBadge: boolean) => {
        sonde.textContent = "";
        sonde.style.fontWeight = gras ? "700" : "";
        if (avecBadge && colonne.badge) {
          const badge = document.createElement("span");
          badge.className = colonne.badge.classe;
          badge.textContent = colonne.badge.texte;
          sonde.appendChild(badge);
        }
        sonde.appendChild(document.createTextNode(texte));
        largeur = Math.max(largeur, sonde.getBoundingClientRect().width);
      };
      for (const texte of colonne.textes) essayer(texte, false, true);
      for (const texte of colonne.textesGras ?? []) essayer(texte, true, false);
      if (largeur > 0) mesure = true;
      // A spare pixel or two for sub-pixel rounding and the cell border.
      largeurs.set(colonne.cle, Math.max(LARGEUR_MIN_CHIFFRE, Math.ceil(largeur + padding + 2)));
    }
    // The buttons of a row's actions cell, all rows alike: a copy of the first one's.
    const actions = avecActions && table.querySelector("tbody td.cellule-actions");
    if (actions) {
      sonde.style.fontWeight = "";
      sonde.replaceChildren(...Array.from(actions.childNodes, (n) => n.cloneNode(true)));
      const style = getComputedStyle(actions);
      const bords = (parseFloat(style.paddingLeft) || 0) + (parseFloat(style.paddingRight) || 0);
      largeurs.set(CLE_ACTIONS, Math.ceil(sonde.getBoundingClientRect().width + bords + 2));
    }
  } finally {
    sonde.remove();
  }
  // Nothing laid out (a hidden table, a test DOM): leave the widths to the stylesheet.
  return mesure ? largeurs : null;
}

/**
 * Measured width in pixels of each figure column once the table is in the page (null
 * before, or when nothing could be measured). `padMin` is the least horizontal padding
 * to count on each side (cells may get more from the alignment profile). `actions`, when
 * given, names the buttons of the rows' actions cell: that column is measured too (under
 * `CLE_ACTIONS`), again whenever the name changes.
 */
export function useLargeursChiffres(
  /** Any element of the table (its body). */
  dansTable: RefObject<HTMLElement>,
  colonnes: readonly ColonneChiffre[],
  padMin = 0,
  actions?: string,
): Map<string, number> | null {
  const [largeurs, setLargeurs] = useState<Map<string, number> | null>(null);
  // Measured after layout and before paint: the first frame already has the widths.
  useLayoutEffect(() => {
    const table = dansTable.current?.closest("table");
    if (table) setLargeurs(mesurer(table, colonnes, padMin, actions !== undefined));
  }, [dansTable, colonnes, padMin, actions]);
  return largeurs;
}

/** `min-width` of a table: its fixed columns plus a usable width for each free-text one. */
export function largeurMinimaleTable(
  largeurs: ReadonlyMap<string, number> | null,
  fixes: number,
  colonnesLibres: number,
): string | undefined {
  if (!largeurs) return undefined;
  let somme = fixes + colonnesLibres * LARGEUR_MIN_TEXTE_LIBRE;
  for (const largeur of largeurs.values()) somme += largeur;
  return `${somme}px`;
}
