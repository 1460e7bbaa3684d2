// Audit action codes; no other code is ever written to the journal.
export const ACTIONS_JOURNAL = {
  /** New module record saved. cible "<table>:<id>", details "version=<n>". */
  CREATION: "CREATION",
  /** Existing module record saved. cible "<table>:<id>", details "version=<n>". */
  MODIFICATION: "MODIFICATION",
  /** Records deleted. cible = module table, details "nb=<ids given>". */
  SUPPRESSION_GROUPEE: "SUPPRESSION_GROUPEE",
  /** Received tombstones deleted records. cible "sync_locale", details "nb=<deleted>". */
  SYNC_TOMBSTONES: "SYNC_TOMBSTONES",
  /** cible "tous_modules", details "nb=<written>". */
  GENERATION_EXEMPLES: "GENERATION_EXEMPLES",
  /** cible "tous_modules", details "nb=<deleted>". */
  EFFACEMENT_EXEMPLES: "EFFACEMENT_EXEMPLES",
  /** cible "base_locale", details "tables=<n>;lignes=<m>". */
  RESTAURATION_SAUVEGARDE: "RESTAURATION_SAUVEGARDE",
  /** Sync conflict settled with the local version. cible "<table>:<id>", details "version=<n>". */
  CONFLIT_RESOLU_LOCAL: "CONFLIT_RESOLU_LOCAL",
  /** Sync conflict settled with the received version. cible "<table>:<id>", details "version=<n>". */
  CONFLIT_RESOLU_DISTANT: "CONFLIT_RESOLU_DISTANT",
  /** Owner created at first start. cible "appareil_maitre", details = organisation name. */
  INITIALISATION: "INITIALISATION",
  /** Organisation settings saved. cible "structure", details = organisation name. */
  MAJ_PARAMETRES: "MAJ_PARAMETRES",
  /** Team account created. cible = its identifiant, details = role code. */
  AJOUT_COLLABORATEUR: "AJOUT_COLLABORATEUR",
  /** Team account deactivated. cible = its identifiant, details = role code. */
  REVOCATION_COLLAB: "REVOCATION_COLLAB",
  /** Team account reactivated. cible = its identifiant, details = role code. */
  REACTIVATION_COLLAB: "REACTIVATION_COLLAB",
  /** LAN server started. cible = its url_base, details "actif". */
  DEMARRAGE_WIFI_LOCAL: "DEMARRAGE_WIFI_LOCAL",
  /** LAN server stopped. cible "serveur_lan", details "arrete". */
  ARRET_WIFI_LOCAL: "ARRET_WIFI_LOCAL",
  /** Connected device revoked. cible "<identifiant> (<device label>)", details = first 10 chars of its token. */
  REVOCATION_APPAREIL_WIFI: "REVOCATION_APPAREIL_WIFI",
  /** Invitation code validated. cible = the 6-digit code, details "15min_ok". */
  INVITATION_VALIDEE: "INVITATION_VALIDEE",
  /**
   * A change pulled from the LAN replaced an owner edit the server had not received; the
   * owner's version waits in the conflict list. cible "<table>:<id>", details
   * "version_locale=<n>" ("suppression" when the pulled change was a delete).
   */
  CONFLIT_WIFI_EN_ATTENTE: "CONFLIT_WIFI_EN_ATTENTE",
  /** Invoice number given to a job, never to be given again. cible "<table>:<id>", details = the number. */
  NUMERO_FACTURE: "NUMERO_FACTURE",
} as const;

export type ActionJournal = (typeof ACTIONS_JOURNAL)[keyof typeof ACTIONS_JOURNAL];

/** User written when no account is current. */
export const UTILISATEUR_PAR_DEFAUT = "proprietaire";
