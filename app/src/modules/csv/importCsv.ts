// "Importer CSV" tool of a module list: every line is read and checked first;
// then, on the principal or in training mode, all records and their audit
// entries are written in one transaction. A secondary device sends one
// mutation per line and says how many the principal refused.
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue";
import {
  decoderTexteCsv,
  MESSAGE_ILLISIBLE,
  MESSAGE_ROLE_LECTEUR,
  messageFichierTropGrand,
  messageImport,
  preparerImportCsv,
  TAILLE_MAX_CSV_OCTETS,
} from "../../records/csv";
import { enregistrerFiches } from "../../records/store";
import { numerosPris } from "../../records/catalogue/numerosUniques";
import {
  chargerFiches,
  enregistrerDepuisFormulaire,
  estDistant,
  type SourceDonnees,
} from "../ecran/operationsModule";

export type EtapeImport = "lecture" | "verification" | "enregistrement";

export interface ContexteImport {
  source: SourceDonnees;
  peutEcrire: boolean;
  devise: string;
  /** Where the import stands: step and share of it done, from 0 to 1. */
  surProgression?: (etape: EtapeImport, part: number) => void;
}

export interface IssueImport {
  message: string;
  /** Number of records written or sent; the list is reloaded when above 0. */
  importees: number;
}

const echec = (message: string): IssueImport => ({ message, importees: 0 });

async function lireOctets(fichier: Blob): Promise<Uint8Array | undefined> {
  try {
    return new Uint8Array(await fichier.arrayBuffer());
  } catch {
    return undefined;
  }
}

/** Sends the records one by one to the principal; refused lines are counted, not fatal. */
async function envoyerAuPrincipal(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  lignes: readonly number[],
  contexte: ContexteImport,
): Promise<IssueImport> {
  let importees = 0;
  let refusees = 0;
  let premierRefus = "";
  for (let i = 0; i < fiches.length; i += 1) {
    const issue = await enregistrerDepuisFormulaire(module, fiches[i], null, contexte.source);
    if (issue.ok) importees += 1;
    else {
      refusees += 1;
      premierRefus ||= `ligne ${lignes[i]} : ${issue.message}`;
    }
    contexte.surProgression?.("enregistrement", (i + 1) / fiches.length);
  }
  const message =
    refusees === 0
      ? messageImport(importees)
      : `${messageImport(importees)} ${refusees} ligne(s) refusée(s) par l'appareil maître (${premierRefus}).`;
  return { message, importees };
}

export async function importerCsv(
  module: DefinitionModule,
  fichier: Blob,
  contexte: ContexteImport,
): Promise<IssueImport> {
  if (!contexte.peutEcrire) return echec(MESSAGE_ROLE_LECTEUR);
  if (fichier.size > TAILLE_MAX_CSV_OCTETS) return echec(messageFichierTropGrand(fichier.size));
  contexte.surProgression?.("lecture", 0);
  const octets = await lireOctets(fichier);
  if (!octets) return echec(MESSAGE_ILLISIBLE);
  // The records already there: a line without a number is given one none of them holds.
  const existantes = await chargerFiches(module, contexte.source);
  const prepare = await preparerImportCsv(module, await decoderTexteCsv(octets), {
    devise: contexte.devise,
    numerosPris: existantes.ok ? numerosPris(module, existantes.fiches) : [],
    surAvancement: (part) => contexte.surProgression?.("verification", part),
  });
  if (!prepare.ok) return echec(prepare.message);
  const { fiches, lignes } = prepare;
  if (estDistant(contexte.source)) return envoyerAuPrincipal(module, fiches, lignes, contexte);
  const resultat = await enregistrerFiches(
    module.table,
    fiches,
    contexte.source.utilisateur,
    contexte.source.modeFormation,
    {
      operation: "Import CSV",
      surProgression: (faits, total) =>
        contexte.surProgression?.("enregistrement", total ? faits / total : 1),
    },
  );
  return resultat.ok
    ? { message: messageImport(fiches.length), importees: fiches.length }
    : echec(resultat.message);
}
