// Export and restore of an encrypted backup, as the settings screen runs them.
// Both report through result records with the message to show.
import { maintenantIso, maintenantMs } from "../../commun/horloge";
import { utilisateurJournal } from "../../records/journal/journal";
import {
  parcourirTablesModules,
  restaurerTables,
  signalerDonneesModifiees,
  type Resultat,
  type ResultatRestauration,
} from "../../records/store";
import { enregistrerFichierParMorceaux } from "../hote/enregistrementMorceaux";
import { texteErreur } from "../types";
import type { MoteurSauvegarde } from "./chiffrement";
import { EcritureContenu, enteteContenu } from "./contenu";
import {
  ecrireEnveloppe,
  ITERATIONS_SAUVEGARDE,
  nomFichierSauvegarde,
  TYPE_MIME_SAUVEGARDE,
  type EnveloppeSauvegarde,
} from "./enveloppe";
import { chiffrerSauvegarde, ouvrirSauvegarde, type EtapeSauvegarde } from "./sauvegarde";

export const MESSAGE_ECHEC_SAUVEGARDE = "Échec de la sauvegarde.";
export const MESSAGE_RESTAURATION_REFUSEE =
  "Phrase secrète incorrecte ou fichier de sauvegarde invalide.";

/** Progress of a long operation: the step, and for the file write the share done (0–1). */
export type SuiviSauvegarde = (
  etape: EtapeSauvegarde | "enregistrement" | "restauration",
  part?: number,
) => void;

export interface OptionsSauvegarde {
  suivi?: SuiviSauvegarde;
  /** Key derivation and cipher engine (tests, benchmarks); the platform's by default. */
  moteur?: MoteurSauvegarde;
  iterations?: number;
}

/**
 * Outcome of an export. Once the save was attempted the dialog closes, whatever
 * it reported (`fermer`); a failure before it keeps the dialog open.
 */
export type ResultatExportSauvegarde =
  { ok: true; message: string; chemin?: string } | { ok: false; fermer: boolean; message: string };

/** Average characters per byte in the compact file ("0,".."255,"): for the progress bar. */
const CARACTERES_PAR_OCTET = 3.57;

/**
 * Reads the store once (one consistent state), encoding each table while the
 * next one is read, and encrypts. A function of its own so that the clear bytes
 * are dropped on return, before the file is written.
 */
async function preparerEnveloppe(
  phrase: string,
  structure: Record<string, unknown>,
  options: OptionsSauvegarde,
): Promise<Resultat<{ enveloppe: EnveloppeSauvegarde }>> {
  const ecriture = new EcritureContenu();
  for (const [cle, valeur] of Object.entries(enteteContenu(maintenantIso(), structure)))
    ecriture.membre(cle, valeur);
  // The tables come in catalogue order; each table's records are let go once encoded.
  const lecture = await parcourirTablesModules((table, fiches) => ecriture.liste(table, fiches));
  if (!lecture.ok) return lecture;
  const clair = ecriture.terminer();
  const { iterations = ITERATIONS_SAUVEGARDE, moteur, suivi } = options;
  return {
    ok: true,
    enveloppe: await chiffrerSauvegarde(clair, phrase, iterations, moteur, suivi),
  };
}

export async function exporterSauvegarde(
  phrase: string,
  structure: Record<string, unknown>,
  options: OptionsSauvegarde = {},
): Promise<ResultatExportSauvegarde> {
  const { suivi } = options;
  let enveloppe;
  try {
    suivi?.("lecture");
    const preparee = await preparerEnveloppe(phrase, structure, options);
    if (!preparee.ok) return { ok: false, fermer: false, message: preparee.message };
    enveloppe = preparee.enveloppe;
  } catch (erreur) {
    const texte = erreur instanceof Error ? erreur.message : "";
    return { ok: false, fermer: false, message: texte || MESSAGE_ECHEC_SAUVEGARDE };
  }
  suivi?.("enregistrement", 0);
  const attendu = enveloppe.donnees.length * CARACTERES_PAR_OCTET;
  let sauvegarde;
  try {
    sauvegarde = await enregistrerFichierParMorceaux(
      nomFichierSauvegarde(maintenantMs()),
      TYPE_MIME_SAUVEGARDE,
      ecrireEnveloppe(enveloppe),
      false,
      (octets) => suivi?.("enregistrement", Math.min(1, octets / attendu)),
    );
  } catch (erreur) {
    return { ok: false, fermer: false, message: texteErreur(erreur) || MESSAGE_ECHEC_SAUVEGARDE };
  }
  if (!sauvegarde.ok) return { ok: false, fermer: true, message: sauvegarde.message };
  return {
    ok: true,
    chemin: sauvegarde.chemin,
    message: `Sauvegarde chiffrée AES-256-GCM créée. ${sauvegarde.message}`,
  };
}

/**
 * Restores a backup file: reads and checks its envelope, decrypts and checks the
 * payload, and only then replaces the module tables, the organisation and writes
 * the audit entry in one transaction. Any fault of the file or the phrase gives
 * one message; a store failure gives the store's message, and nothing changed.
 */
export async function restaurerSauvegarde(
  fichier: Blob | Uint8Array | string,
  phrase: string,
  utilisateur: string,
  options: OptionsSauvegarde = {},
): Promise<Resultat<ResultatRestauration>> {
  let contenu;
  try {
    contenu = await ouvrirSauvegarde(fichier, phrase, options.moteur, options.suivi);
  } catch {
    return { ok: false, message: MESSAGE_RESTAURATION_REFUSEE };
  }
  const { suivi } = options;
  suivi?.("restauration");
  const resultat = await restaurerTables(contenu, utilisateurJournal(utilisateur));
  if (resultat.ok) signalerDonneesModifiees();
  return resultat;
}
