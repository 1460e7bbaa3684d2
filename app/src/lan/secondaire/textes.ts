// French texts of the secondary-device client shown in more than one place.
export const MESSAGE_SESSION_INACTIVE = "Session Wi-Fi non active.";
export const MESSAGE_EN_BROUILLON =
  "Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.";
export const MESSAGE_EN_ATTENTE =
  "Modification mise en attente : elle partira après les opérations déjà en file.";
export const MESSAGE_FILE_IMPOSSIBLE =
  "Cet appareil n'a pas pu garder la modification en attente : elle n'est pas enregistrée. Réessayez.";
export const MESSAGE_CONFLIT =
  "Conflit de version détecté (HTTP 409) : choisissez la version à conserver.";
export const MESSAGE_REFUS_DEFAUT = "Action refusée par l'appareil maître.";
export const MESSAGE_SESSION_REVOQUEE = "Session révoquée ou expirée par le Propriétaire.";
export const MESSAGE_REVOCATION_RAFRAICHISSEMENT = "Votre session a été révoquée ou a expiré.";
export const MESSAGE_DECONNEXION = "Vous avez été déconnecté de l'équipe.";
export const MESSAGE_INACTIVITE = "Session Wi-Fi expirée après 5 minutes d'inactivité.";
export const MESSAGE_ARRIERE_PLAN = "Session Wi-Fi fermée après 5 minutes d'inactivité.";
export const ORIGINE_CONFLIT_WIFI = "Conflit Wi-Fi (HTTP 409)";
export const MESSAGE_STOCKAGE_FILE =
  "La file d'attente de cet appareil est illisible : les modifications en attente restent gardées, réessayez « Synchroniser ».";
