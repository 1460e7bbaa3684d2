// Turning a CSV text into new records of a module, checking every line before
// anything is written: one refused line refuses the whole file.
import { executerParTranches } from "../../commun/tranches";
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from "../catalogue";
import { champNumero, cleNumero, numeroteurLibre } from "../catalogue/numerosUniques";
import { LecteurCsv } from "./decoupage";
import { MESSAGE_AUCUNE_DONNEE, MESSAGE_ILLISIBLE, SUITE_REFUS } from "./messages";
import { lireDateCsv, lireNombreCsv, pointDesMilliers, retirerProtection } from "./valeurs";

/** A column of the file and the field it fills. */
export interface ColonneImport {
  index: number;
  entete: string;
  champ: DefinitionChamp;
}

const cleEntete = (texte: string) => texte.normalize("NFC").trim().toLowerCase();

/**
 * Columns whose header names a field by its key or its label (any case); the
 * first field that matches is taken. Unmatched columns are left out.
 */
export function colonnesImport(
  module: DefinitionModule,
  entete: readonly string[],
): ColonneImport[] {
  const colonnes: ColonneImport[] = [];
  entete.forEach((texte, index) => {
    const cle = cleEntete(texte);
    const champ = module.champs.find(
      (c) => cleEntete(c.cle) === cle || cleEntete(c.libelle) === cle,
    );
    if (champ) colonnes.push({ index, entete: texte, champ });
  });
  return colonnes;
}

const LONGUEUR_CITEE = 40;
const citer = (texte: string) =>
  `« ${texte.length > LONGUEUR_CITEE ? `${texte.slice(0, LONGUEUR_CITEE)}…` : texte} »`;

export type LigneConvertie =
  { ok: true; valeurs: ValeursFiche; automatiques: string[] } | { ok: false; message: string };

/**
 * The new record of one line: cells read by field type (numbers and dates
 * checked), computed fields evaluated, empty fields with an automatic value
 * filled (`automatiques` names them). A column the line does not reach leaves its
 * field absent; when two columns fill one field the later one wins.
 */
export function convertirLigne(
  module: DefinitionModule,
  colonnes: readonly ColonneImport[],
  cellules: readonly string[],
  ligne: number,
  devise: string,
): LigneConvertie {
  const valeurs: ValeursFiche = { est_exemple: false };
  const automatiques: string[] = [];
  for (const { index, entete, champ } of colonnes) {
    if (index >= cellules.length) continue;
    const texte = retirerProtection(cellules[index]);
    const refus = (raison: string): LigneConvertie => ({
      ok: false,
      message: `Ligne ${ligne}, colonne ${citer(entete)} : ${raison}${SUITE_REFUS}`,
    });
    if (champ.type === "entier" || champ.type === "montant") {
      const nombre = lireNombreCsv(texte, devise);
      if (nombre === undefined) return refus(`${citer(texte)} n'est pas un nombre.`);
      if (champ.type === "montant" && pointDesMilliers(texte)) {
        const chiffres = (texte.trim().startsWith("-") ? "-" : "") + texte.replace(/\D/g, "");
        return refus(
          `montant ${citer(texte)} ambigu (point des milliers ou virgule ?). Écrivez ${chiffres} sans point.`,
        );
      }
      valeurs[champ.cle] = nombre;
    } else if (champ.type === "date") {
      const date = lireDateCsv(texte);
      if (!date.ok) return refus(`date ${citer(texte)} refusée. ${date.raison}`);
      valeurs[champ.cle] = date.date;
    } else valeurs[champ.cle] = texte;
  }
  for (const champ of module.champs) {
    if (champ.type === "calcule" && champ.calcule) valeurs[champ.cle] = champ.calcule(valeurs);
    else if (champ.auto && (valeurs[champ.cle] === undefined || valeurs[champ.cle] === "")) {
      valeurs[champ.cle] = champ.auto();
      automatiques.push(champ.cle);
    }
  }
  return { ok: true, valeurs, automatiques };
}

export type ImportPrepare =
  { ok: true; fiches: ValeursFiche[]; lignes: number[] } | { ok: false; message: string };

export interface OptionsPreparation {
  devise?: string;
  /** Share of the text read so far, from 0 to 1, between slices of work. */
  surAvancement?: (part: number) => void;
  /** Numbers the table already holds: a line without a number gets another one. */
  numerosPris?: Iterable<string>;
}

/**
 * Reads and checks every line of the file text. `lignes` gives, for each
 * record, the line of the file it came from.
 */
export async function preparerImportCsv(
  module: DefinitionModule,
  texte: string,
  options: OptionsPreparation = {},
): Promise<ImportPrepare> {
  const devise = options.devise || "FCFA";
  const lecteur = new LecteurCsv(texte);
  const entete = lecteur.suivant();
  if (!entete) {
    return lecteur.guillemetNonFerme
      ? { ok: false, message: messageGuillemet(lecteur.guillemetNonFerme) }
      : { ok: false, message: MESSAGE_AUCUNE_DONNEE };
  }
  const colonnes = colonnesImport(module, entete.cellules);
  const fiches: ValeursFiche[] = [];
  const lignes: number[] = [];
  const sansNumero: ValeursFiche[] = [];
  const champ = champNumero(module);
  let refus: string | undefined;
  await executerParTranches(
    () => {
      const lu = lecteur.suivant();
      if (!lu) return false;
      const convertie = convertirLigne(module, colonnes, lu.cellules, lu.ligne, devise);
      if (!convertie.ok) {
        refus = convertie.message;
        return false;
      }
      fiches.push(convertie.valeurs);
      lignes.push(lu.ligne);
      if (champ && convertie.automatiques.includes(champ.cle)) sansNumero.push(convertie.valeurs);
      return true;
    },
    { surTranche: () => options.surAvancement?.(lecteur.avancement()) },
  );
  if (refus) return { ok: false, message: refus };
  if (lecteur.guillemetNonFerme) {
    return { ok: false, message: messageGuillemet(lecteur.guillemetNonFerme) };
  }
  if (fiches.length === 0) return { ok: false, message: MESSAGE_AUCUNE_DONNEE };
  // A header that names no field would make blank records of every line.
  if (colonnes.length === 0) return { ok: false, message: MESSAGE_ILLISIBLE };
  if (champ) numeroterSansDoublon(champ.cle, fiches, sansNumero, options.numerosPris ?? []);
  return { ok: true, fiches, lignes };
}

/**
 * Lines without a number get a free one: none the table holds, none another line of
 * the file gives (even further down), none given to an earlier line.
 */
function numeroterSansDoublon(
  cle: string,
  fiches: readonly ValeursFiche[],
  sansNumero: readonly ValeursFiche[],
  numerosTable: Iterable<string>,
): void {
  if (sansNumero.length === 0) return;
  const pris = new Set<string>();
  for (const numero of numerosTable) pris.add(cleNumero(numero));
  const automatiques = new Set(sansNumero);
  for (const fiche of fiches) if (!automatiques.has(fiche)) pris.add(cleNumero(fiche[cle]));
  const numeroter = numeroteurLibre(pris);
  for (const fiche of sansNumero) fiche[cle] = numeroter(String(fiche[cle] ?? ""));
}

function messageGuillemet(ligne: number): string {
  return `Ligne ${ligne} : un guillemet ouvert n'est jamais refermé.${SUITE_REFUS}`;
}
