// Roles of the accounts and the rights each one grants. The rights in force are
// always those of the current account; an unknown code or no account at all
// falls back to the narrowest role, so a damaged record never widens access.

export const ROLE_PROPRIETAIRE = "proprietaire";
export const ROLE_GESTIONNAIRE = "gestionnaire";
export const ROLE_OPERATEUR = "operateur";
export const ROLE_LECTEUR = "lecteur";

export type CodeRole =
  typeof ROLE_PROPRIETAIRE | typeof ROLE_GESTIONNAIRE | typeof ROLE_OPERATEUR | typeof ROLE_LECTEUR;

/** Roles a collaborator may be given on the team screen (the owner role is never offered). */
export type RoleCollaborateur = Exclude<CodeRole, typeof ROLE_PROPRIETAIRE>;

export interface DroitsRole {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

const DROITS: Record<CodeRole, DroitsRole> = {
  proprietaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: true,
    peutGererParametres: true,
    peutVoirAudit: true,
  },
  gestionnaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: true,
  },
  operateur: {
    peutEcrire: true,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
  lecteur: {
    peutEcrire: false,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
};

const LIBELLES: Record<CodeRole, string> = {
  proprietaire: "Propriétaire",
  gestionnaire: "Gestionnaire",
  operateur: "Opérateur",
  lecteur: "Lecteur",
};

/** Choices of the collaborator creation form, in display order. */
export const CHOIX_ROLES_COLLABORATEUR: ReadonlyArray<{
  code: RoleCollaborateur;
  texte: string;
}> = [
  { code: ROLE_GESTIONNAIRE, texte: "Gestionnaire (écriture + suppression + audit)" },
  { code: ROLE_OPERATEUR, texte: "Opérateur (saisie, sans suppression)" },
  { code: ROLE_LECTEUR, texte: "Lecteur (consultation seule)" },
];

export const ROLE_COLLABORATEUR_DEFAUT: RoleCollaborateur = ROLE_OPERATEUR;

export function estCodeRole(valeur: unknown): valeur is CodeRole {
  return typeof valeur === "string" && Object.prototype.hasOwnProperty.call(DROITS, valeur);
}

export function estRoleCollaborateur(valeur: unknown): valeur is RoleCollaborateur {
  return estCodeRole(valeur) && valeur !== ROLE_PROPRIETAIRE;
}

/** Rights of a role code; anything unknown (or no account) gets the rights of `lecteur`. */
export function droitsDuRole(role: string | null | undefined): DroitsRole {
  const code = estCodeRole(role) ? role : ROLE_LECTEUR;
  // A copy, so that no caller can alter the table for everyone.
  return { ...DROITS[code] };
}

/** Display label of a role code; anything unknown reads "Lecteur". */
export function libelleRole(role: string | null | undefined): string {
  return LIBELLES[estCodeRole(role) ? role : ROLE_LECTEUR];
}
