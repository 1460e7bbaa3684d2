// Reading imported cells the way a French user writes them.
import { validerDateStricte } from "../../commun/dates";
import { APOSTROPHE_PROTECTION, doitEtreProtege } from "./ecriture";

/** The cell without the apostrophe our export puts in front of formula-like text. */
export function retirerProtection(cellule: string): string {
  return cellule.startsWith(APOSTROPHE_PROTECTION) && doitEtreProtege(cellule)
    ? cellule.slice(1)
    : cellule;
}

const ESPACES = /[\s\u00a0\u202f]/g;
const FORME_NOMBRE = /^[+-]?(?:\d+(?:[.,]\d*)?|[.,]\d+)$/;
const DEVISES_COURANTES = ["FCFA", "F CFA"];

/**
 * Number of an `entier` or `montant` cell: spaces anywhere (U+00A0 and U+202F
 * too), a sign, one decimal comma or point, a trailing currency ("FCFA",
 * "F CFA" or the organisation's). Empty gives 0; anything else gives undefined.
 */
export function lireNombreCsv(cellule: string, devise = "FCFA"): number | undefined {
  let texte = cellule.replace(ESPACES, "");
  if (texte === "") return 0;
  const devises = [devise, ...DEVISES_COURANTES].map((d) => d.replace(ESPACES, "").toUpperCase());
  const majuscules = texte.toUpperCase();
  const suffixe = devises.find((d) => d !== "" && majuscules.endsWith(d));
  if (suffixe) texte = texte.slice(0, texte.length - suffixe.length);
  if (!FORME_NOMBRE.test(texte)) return undefined;
  return Number(texte.replace(",", "."));
}

// "1.200" or "12.500.000": a point before groups of three digits.
const POINT_DES_MILLIERS = /^[+-]?\d{1,3}(?:\.\d{3})+(?:[^\d.,]*)$/;

/**
 * Whether an amount cell reads as points between thousands ("1.200", "12.500 FCFA").
 * Amounts are whole currency units, so "1.200" is far likelier 1 200 than 1,2: such
 * a cell refuses the line rather than putting 1,2 in the cash book.
 */
export function pointDesMilliers(cellule: string): boolean {
  return POINT_DES_MILLIERS.test(cellule.replace(ESPACES, ""));
}

const FORME_JOUR_MOIS_ANNEE = /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/;
const FORME_ISO = /^(\d{4})-(\d{2})-(\d{2})$/;

export type DateLue = { ok: true; date: string } | { ok: false; raison: string };

/**
 * Date of a `date` cell as "JJ/MM/AAAA": JJ/MM/AAAA, D/M/AAAA and AAAA-MM-JJ are
 * accepted; empty stays empty; a date the calendar does not have is refused.
 */
export function lireDateCsv(cellule: string): DateLue {
  const texte = cellule.trim();
  if (texte === "") return { ok: true, date: "" };
  const deuxChiffres = (n: string) => n.padStart(2, "0");
  const jma = FORME_JOUR_MOIS_ANNEE.exec(texte);
  const iso = FORME_ISO.exec(texte);
  const date = jma
    ? `${deuxChiffres(jma[1])}/${deuxChiffres(jma[2])}/${jma[3]}`
    : iso
      ? `${iso[3]}/${iso[2]}/${iso[1]}`
      : texte;
  const controle = validerDateStricte(date);
  return controle.valide ? { ok: true, date } : { ok: false, raison: controle.erreur ?? "" };
}
