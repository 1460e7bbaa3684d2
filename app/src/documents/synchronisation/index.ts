// Sync packages between devices and the pending synchronisation conflicts with
// their dialog. Conflicts enter the pending list from a package import, from the
// LAN (principal or secondary side) and from a stale form on the owner's device.
export type {
  ChoixConflit,
  ConflitSynchronisation,
  ResolveurConflits,
  ResultatResolution,
  SourceConflit,
} from "./types";
export { ORIGINE_CONFLIT_FORMULAIRE, ORIGINE_CONFLIT_PAQUET, ORIGINE_CONFLIT_WIFI } from "./types";
export { ChampsIgnoresConflit, fichesEquivalentes } from "./comparaison";

/**
 * ajouterConflitsEnAttente(conflits) → { conflits }: appended at the end; one per (table, id),
 * a new one for a pending pair replaces it in its place.
 * lireConflitsEnAttente() → { conflits }, retirerConflitEnAttente(table, id) → { conflits },
 * viderConflitsEnAttente() → { conflits: [] }.
 * ecouterConflitsEnAttente(rappel) → unsubscribe; `rappel` gets the list after each change.
 */
export {
  ajouterConflitsEnAttente,
  CLE_CONFLITS_EN_ATTENTE,
  ecouterConflitsEnAttente,
  lireConflitsEnAttente,
  retirerConflitEnAttente,
  viderConflitsEnAttente,
} from "./conflitsEnAttente";

/** creerResolveurLocal(utilisateur): resolves in this device's store with its audit entry. */
export { creerResolveurLocal } from "./resolveurLocal";
export { ModaleConflitsSync, type ProprietesModaleConflitsSync } from "./ModaleConflitsSync";
/** useConflitsEnAttente(actif = true): the pending list, kept current, for the root that shows the dialog. */
export { useConflitsEnAttente } from "./useConflitsEnAttente";

/**
 * fusionnerPaquet(locaux, recus, table, tombstones = []) → { ajoutes, remplaces, conflits, suppressionsLevees }.
 * importerPaquet(texte, utilisateur) → { ajoutes, remplaces, supprimes, conflits, message }: checks the
 * whole file, then writes in one transaction. exporterPaquet() → { message } after saving "sync-pnt-<ms>.json".
 */
export { fusionnerPaquet } from "./fusion";
export { importerPaquet, messageBilanImport } from "./importerPaquet";
export { exporterPaquet, lireContenuPaquet } from "./exporterPaquet";
export {
  analyserPaquet,
  MESSAGE_PAQUET_INVALIDE,
  morceauxPaquet,
  nomFichierPaquet,
} from "./paquet";
