// Per-module table profiles: alignment and padding of whole columns or single
// cells plus the table density, all stored together as one JSON object.

import type {
  AlignementCellule,
  AlignementHorizontal,
  AlignementVertical,
  Densite,
} from "../types";
import { ecrireTexteLocal, lireJsonLocal } from "./stockageLocal";

export const CLE_ALIGNEMENT = "zobrix-table-align-v1";
/** Row key of the header row in cell keys. */
export const CLE_LIGNE_ENTETE = "__header__";

export interface ProfilAlignementTableau {
  densiteGlobale: Densite;
  colonnes: Record<string, AlignementCellule>;
  cellules: Record<string, AlignementCellule>;
}

export interface AlignementComplet {
  h: AlignementHorizontal;
  v: AlignementVertical;
  pad: Densite;
}

const HORIZONTAUX: readonly string[] = ["left", "center", "right"];
const VERTICAUX: readonly string[] = ["top", "middle", "bottom"];
const DENSITES: readonly string[] = ["compact", "normal", "confort"];

/** CSS padding (vertical, horizontal) of the HTML renderings per density. */
export const PADDING_HTML: Record<Densite, string> = {
  compact: "6px 9px",
  normal: "10px 12px",
  confort: "14px 16px",
};

/** A density text read leniently: anything unknown is "normal". */
export function densiteValide(valeur: unknown): Densite {
  return typeof valeur === "string" && DENSITES.includes(valeur) ? (valeur as Densite) : "normal";
}

/** "<row key>::<field key>"; the row key is the record id or "__header__". */
export function cleCellule(cleLigne: string, cleChamp: string): string {
  return `${cleLigne}::${cleChamp}`;
}

const MOTS_CALCULE_NUMERIQUE = [
  "total",
  "reste",
  "valeur",
  "montant",
  "cout",
  "recette",
  "solde",
  "net",
  "brut",
  "prix",
  "part",
  "ecart",
  "arriere",
  "avance",
  "moyenne",
  "note",
  "taux",
  "qte",
  "quantite",
  "nb",
  "nombre",
];
const MOTS_CLE_NUMERIQUE = [
  "montant",
  "prix",
  "total",
  "reste",
  "solde",
  "tarif",
  "cout",
  "recette",
  "salaire",
  "frais",
  "ecolage",
  "acompte",
  "versement",
  "qte",
  "quantite",
  "moyenne",
];
const DEBUTS_CODE = [
  "code",
  "ref",
  "reference",
  "numero",
  "num",
  "matricule",
  "immatriculation",
  "prefixe",
  "identifiant",
];

/** Alignment a column takes when nothing is set: numbers right, dates, statuses and codes centred, text left. */
export function alignementParDefaut(cleChamp: string, typeChamp: string): AlignementHorizontal {
  const type = String(typeChamp ?? "").toLowerCase();
  const cle = String(cleChamp ?? "").toLowerCase();
  const contientUn = (mots: string[]) => mots.some((mot) => cle.includes(mot));
  const numerique =
    type === "montant" ||
    type === "decimal" ||
    type === "entier" ||
    (type === "calcule" ? contientUn(MOTS_CALCULE_NUMERIQUE) : contientUn(MOTS_CLE_NUMERIQUE));
  if (numerique) return "right";
  const cleTaillee = cle.trim();
  const estCode =
    DEBUTS_CODE.some((debut) => cleTaillee.startsWith(debut)) || /^id\b/.test(cleTaillee);
  if (type === "date" || type === "statut" || contientUn(["date", "statut", "etat"]) || estCode)
    return "center";
  return "left";
}

export function profilAlignementVide(): ProfilAlignementTableau {
  return { densiteGlobale: "normal", colonnes: {}, cellules: {} };
}

function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return !!valeur && typeof valeur === "object" && !Array.isArray(valeur);
}

/** Keeps only the valid members of an entry; undefined when none is left. */
function normaliserEntree(valeur: unknown): AlignementCellule | undefined {
  if (!estObjet(valeur)) return undefined;
  const entree: AlignementCellule = {};
  if (typeof valeur.h === "string" && HORIZONTAUX.includes(valeur.h))
    entree.h = valeur.h as AlignementHorizontal;
  if (typeof valeur.v === "string" && VERTICAUX.includes(valeur.v))
    entree.v = valeur.v as AlignementVertical;
  if (typeof valeur.pad === "string" && DENSITES.includes(valeur.pad))
    entree.pad = valeur.pad as Densite;
  return Object.keys(entree).length > 0 ? entree : undefined;
}

function normaliserEntrees(valeur: unknown): Record<string, AlignementCellule> {
  const resultat: Record<string, AlignementCellule> = {};
  if (!estObjet(valeur)) return resultat;
  for (const [cle, entree] of Object.entries(valeur)) {
    const propre = normaliserEntree(entree);
    if (propre) resultat[cle] = propre;
  }
  return resultat;
}

/** Any value turned into a valid profile. */
export function normaliserProfilAlignement(valeur: unknown): ProfilAlignementTableau {
  if (!estObjet(valeur)) return profilAlignementVide();
  return {
    densiteGlobale: densiteValide(valeur.densiteGlobale),
    colonnes: normaliserEntrees(valeur.colonnes),
    cellules: normaliserEntrees(valeur.cellules),
  };
}

function lireTousLesProfils(): Record<string, ProfilAlignementTableau> {
  const stocke = lireJsonLocal(CLE_ALIGNEMENT);
  const profils: Record<string, ProfilAlignementTableau> = {};
  if (!estObjet(stocke)) return profils;
  for (const [idModule, profil] of Object.entries(stocke))
    profils[idModule] = normaliserProfilAlignement(profil);
  return profils;
}

/** Stored profile of a module, normalised, or the empty profile. */
export function profilAlignementModule(idModule: string): ProfilAlignementTableau {
  return lireTousLesProfils()[idModule] ?? profilAlignementVide();
}

/** Stores a module's profile (the whole map is written back); returns it normalised. */
export function memoriserProfilAlignement(
  idModule: string,
  profil: unknown,
): ProfilAlignementTableau {
  const propre = normaliserProfilAlignement(profil);
  const profils = lireTousLesProfils();
  profils[idModule] = propre;
  ecrireTexteLocal(CLE_ALIGNEMENT, JSON.stringify(profils));
  return propre;
}

export function reinitialiserProfilAlignement(idModule: string): ProfilAlignementTableau {
  return memoriserProfilAlignement(idModule, profilAlignementVide());
}

/** Profile with the change merged over the cell's own entry. */
export function alignerCellule(
  profil: ProfilAlignementTableau,
  cleLigne: string,
  cleChamp: string,
  changement: AlignementCellule,
): ProfilAlignementTableau {
  const cle = cleCellule(cleLigne, cleChamp);
  return normaliserProfilAlignement({
    ...profil,
    cellules: { ...profil.cellules, [cle]: { ...profil.cellules[cle], ...changement } },
  });
}

/** Profile with the change merged over the column's entry (header included). */
export function alignerColonne(
  profil: ProfilAlignementTableau,
  cleChamp: string,
  changement: AlignementCellule,
): ProfilAlignementTableau {
  return normaliserProfilAlignement({
    ...profil,
    colonnes: { ...profil.colonnes, [cleChamp]: { ...profil.colonnes[cleChamp], ...changement } },
  });
}

export function changerDensite(
  profil: ProfilAlignementTableau,
  densite: Densite,
): ProfilAlignementTableau {
  return normaliserProfilAlignement({ ...profil, densiteGlobale: densite });
}

/** Complete alignment of a cell: its own entry, then its column, then the defaults. */
export function alignementEffectif(
  profil: ProfilAlignementTableau,
  cleLigne: string,
  cleChamp: string,
  typeChamp: string,
): AlignementComplet {
  const cellule = profil.cellules[cleCellule(cleLigne, cleChamp)] ?? {};
  const colonne = profil.colonnes[cleChamp] ?? {};
  return {
    h: cellule.h ?? colonne.h ?? alignementParDefaut(cleChamp, typeChamp),
    v: cellule.v ?? colonne.v ?? "middle",
    pad: cellule.pad ?? colonne.pad ?? densiteValide(profil.densiteGlobale),
  };
}

/** Number of settings a profile holds, shown as "Alignement (<n>)". */
export function nombreReglagesAlignement(profil: ProfilAlignementTableau): number {
  return (
    Object.keys(profil.cellules).length +
    Object.keys(profil.colonnes).length +
    (profil.densiteGlobale !== "normal" ? 1 : 0)
  );
}
