// The encrypted payload `ContenuSauvegarde`: the organisation record and every
// record of the five module tables, as compact UTF-8 JSON.
import { IDENTIFIANT_PAQUET } from "../../commun/identite";
import { CatalogueModules } from "../../records/catalogue";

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
 * The bytes of JSON.stringify(contenu), built list by list and lot by lot: no
 * single string holds the whole payload (a JavaScript string has a length limit,
 * and one non-Latin-1 character would double the size of a joined one).
 */
export function encoderContenu(contenu: ContenuSauvegarde): Uint8Array {
  const encodeur = new TextEncoder();
  const morceaux: Uint8Array[] = [];
  let taille = 0;
  const ecrire = (texte: string) => {
    const octets = encodeur.encode(texte);
    morceaux.push(octets);
    taille += octets.length;
  };
  let premier = true;
  for (const [cle, valeur] of Object.entries(contenu)) {
    const nom = JSON.stringify(cle);
    if (Array.isArray(valeur)) {
      ecrire(`${premier ? "{" : ","}${nom}:[`);
      for (let debut = 0; debut < valeur.length; debut += FICHES_PAR_LOT) {
        const lot = JSON.stringify(valeur.slice(debut, debut + FICHES_PAR_LOT));
        ecrire((debut === 0 ? "" : ",") + lot.slice(1, -1));
      }
      ecrire("]");
    } else {
      const texte = JSON.stringify(valeur);
      if (texte === undefined) continue; // JSON.stringify leaves such members out too
      ecrire(`${premier ? "{" : ","}${nom}:${texte}`);
    }
    premier = false;
  }
  ecrire(premier ? "{}" : "}");
  const tout = new Uint8Array(taille);
  let position = 0;
  for (const octets of morceaux) {
    tout.set(octets, position);
    position += octets.length;
  }
  return tout;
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

/** The payload of an export: now, the organisation in force and the tables read. */
export function construireContenu(
  exporteLe: string,
  structure: Record<string, unknown>,
  tables: Record<string, unknown[]>,
): ContenuSauvegarde {
  const contenu: ContenuSauvegarde = {
    application: APPLICATION_SAUVEGARDE,
    exporte_le: exporteLe,
    structure,
  };
  for (const module of CatalogueModules) contenu[module.table] = tables[module.table] ?? [];
  return contenu;
}
