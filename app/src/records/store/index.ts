// Local record store. Every operation resolves once its writes are committed and
// returns a result record: { ok: true, ... } or { ok: false, message } with a
// French message ready for the screen's message line. `utilisateur` is the
// acting account's identifiant ("proprietaire" when empty).
export { BaseLocale, baseCourante, utiliserBase } from "./base";
export { CLE_STRUCTURE, CLE_TOMBSTONES, schemaBase } from "./schema";
/** messageEchecBase(action, erreur, atomique = true): French message for a failed store operation. */
export { messageEchecBase } from "./erreurs";
/**
 * Tombstone list helpers for writers that change it inside their own read-write
 * transaction on `meta`: normaliserTombstones(valeur) (damaged entries left out),
 * fusionnerListesTombstones(stockees, ajoutees) (by pair, last 2000 kept),
 * lireListeTombstones(base), ecrireListeTombstones(base, liste).
 */
export {
  ecrireListe as ecrireListeTombstones,
  fusionnerListes as fusionnerListesTombstones,
  lireListe as lireListeTombstones,
  MAX_TOMBSTONES,
  normaliserTombstones,
} from "./tombstones";
export type {
  EnveloppeEnregistrement,
  FicheModule,
  LigneCleValeur,
  Resultat,
  ResultatRestauration,
  Tombstone,
} from "./types";

/**
 * enregistrerFiche(table, valeurs, utilisateur, formation = false) → { fiche }.
 * Versioned, idempotent save: a `valeurs.op_uuid` equal to the stored one returns
 * the stored record untouched. Record, tombstone removal and audit entry
 * ("CREATION"/"MODIFICATION") commit in one transaction; in training mode
 * (`formation`) neither tombstones nor journal are touched. With `versionBase`
 * (5th argument, the version a form was opened on) a save over a record whose
 * stored version differs writes nothing and returns { ok: false, message, ficheStockee }.
 */
export { enregistrerFiche, MESSAGE_FICHE_MODIFIEE_AILLEURS } from "./enregistrer";
export type { EchecVersionDepassee } from "./enregistrer";
/**
 * enregistrerFiches(table, listeValeurs, utilisateur, formation = false, options) → { fiches }.
 * The same save for many records in ONE transaction, written in lots: all or
 * nothing (imports, pulled changes). `options.surProgression(faits, total)` is
 * told after each lot; `options.operation` names the action in a failure message.
 */
export { enregistrerFiches } from "./enregistrer";
export type { OptionsEnregistrement } from "./enregistrer";

/**
 * supprimerFiches(table, ids, utilisateur) → { nombre: ids.length }.
 * Deletes the ids (missing ones ignored), adds one tombstone each and the entry
 * "SUPPRESSION_GROUPEE", all in one transaction.
 * lireTombstones() → { tombstones } in order of first insertion.
 * fusionnerTombstones(recus) → { tombstones }: merged by (table, id), last 2000 kept, stored.
 * appliquerTombstonesRecus(liste, utilisateur) → { nombre } of local records deleted.
 */
export {
  appliquerTombstonesRecus,
  fusionnerTombstones,
  lireTombstones,
  supprimerFiches,
} from "./supprimer";

/**
 * genererExemples(utilisateur) → { nombre } written ("ex-<module>-<n>" ids not yet present).
 * effacerExemples(utilisateur) → { nombre } deleted (records with est_exemple true only).
 */
export { effacerExemples, genererExemples } from "./exemples";

/**
 * restaurerTables(donnees, utilisateur) → { tablesRestaurees, lignesRestaurees, structure? }.
 * Replaces each module table present in `donnees` as a list, stores `structure`
 * and appends "RESTAURATION_SAUVEGARDE", all in one transaction (whole or nothing).
 */
export { restaurerTables } from "./restaurer";

/**
 * lireFiches(table) → { fiches }: the whole module table.
 * compterFichesReelles() → { comptes }: module id → number of non-training records.
 * compterFichesParMode(formation, modules?) → { comptes }: the same for either mode.
 * Both count on an index (`indice_formation`, derived from `est_formation` by the
 * store on every write and never returned by a read): no record is read.
 * lireTablesModules() → { tables }: table name → all its records, one read-only transaction.
 * parcourirTablesModules(traiter) → {}: the same, each table handed to `traiter` as
 * soon as it is read (an export encodes it while the next one is read).
 * lireFichesNatives(transaction, tables, garder?, traiter?) → each table's records, inside a
 * transaction of the caller's (whole-store exports that read other tables too).
 */
export {
  compterFichesParMode,
  compterFichesReelles,
  lireFiches,
  lireFichesNatives,
  lireTablesModules,
  parcourirTablesModules,
} from "./lecture";

/**
 * signalerDonneesModifiees() tells every listener that module records changed
 * outside the screen showing them; ecouterDonneesModifiees(rappel) → unsubscribe.
 */
export { ecouterDonneesModifiees, signalerDonneesModifiees } from "./notifications";
