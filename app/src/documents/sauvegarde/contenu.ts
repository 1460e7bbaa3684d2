// The encrypted payload `ContenuSauvegarde`: the organisation record and every
// record of the five module tables, as compact UTF-8 JSON.
import { IDENTIFIANT_PAQUET } from "../../commun/identite";
import { TamponUtf8 } from "../../commun/utf8";

export const APPLICATION_SAUVEGARDE = IDENTIFIANT_PAQUET;

export interface ContenuSauvegarde {
  application: string;
  /** ISO 8601 UTC with milliseconds. */
  exporte_le: string;
  structure?: Record<string, unknown>;
  /** One member per module table: every record, envelope fields included. */
  [table: string]: unknown;
}

const FICHES_PAR_LOT = 500;

/**
 * The bytes of JSON.stringify of an object, written member by member (a member
 * can be written as soon as its value is known, e.g. a table just read). Lists
 * are written lot by lot: no single string holds the payload (a JavaScript
 * string has a length limit).
 */
export class EcritureContenu {
  private readonly tampon = new TamponUtf8();
  private premier = true;

  private nommer(cle: string): void {
    this.tampon.ecrire(`${this.premier ? "{" : ","}${JSON.stringify(cle)}:`);
    this.premier = false;
  }

  membre(cle: string, valeur: unknown): void {
    if (Array.isArray(valeur)) return this.liste(cle, valeur);
    const texte = JSON.stringify(valeur);
    if (texte === undefined) return; // JSON.stringify leaves such members out too
    this.nommer(cle);
    this.tampon.ecrire(texte);
  }

  liste(cle: string, valeurs: readonly unknown[]): void {
    this.nommer(cle);
    this.tampon.ecrire("[");
    for (let debut = 0; debut < valeurs.length; debut += FICHES_PAR_LOT) {
      const lot = JSON.stringify(valeurs.slice(debut, debut + FICHES_PAR_LOT));
      if (debut > 0) this.tampon.ecrire(",");
      this.tampon.ecrire(lot, 1, lot.length - 1); // the lot's elements, without its brackets
    }
    this.tampon.ecrire("]");
  }

  /** The whole object's bytes (a view on the buffer). */
  terminer(): Uint8Array {
    this.tampon.ecrire(this.premier ? "{}" : "}");
    return this.tampon.contenu();
  }
}

/** The bytes of JSON.stringify(contenu). */
export function encoderContenu(contenu: ContenuSauvegarde): Uint8Array {
  const ecriture = new EcritureContenu();
  for (const [cle, valeur] of Object.entries(contenu)) ecriture.membre(cle, valeur);
  return ecriture.terminer();
}

const estObjet = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

/**
 * The payload from decrypted bytes: valid UTF-8, a JSON object, made by this
 * application; null otherwise (another application's file, a sync package
 * encrypted by mistake, bytes that are not text).
 */
export function lireContenu(octets: Uint8Array): ContenuSauvegarde | null {
  let valeur: unknown;
  try {
    valeur = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(octets));
  } catch {
    return null;
  }
  if (!estObjet(valeur) || valeur.application !== APPLICATION_SAUVEGARDE) return null;
  return valeur as ContenuSauvegarde;
}

/** The members of an export's payload that come before the tables. */
export function enteteContenu(
  exporteLe: string,
  structure: Record<string, unknown>,
): ContenuSauvegarde {
  return { application: APPLICATION_SAUVEGARDE, exporte_le: exporteLe, structure };
}
