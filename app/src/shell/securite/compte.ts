// Account record of table `comptes`. Field names are stored exactly as written here.

export interface CompteUtilisateur {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: string;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  actif: boolean;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
  cree_le: string;
}

/** Log-in names are compared without regard to case. */
export function trouverCompteParIdentifiant(
  comptes: readonly CompteUtilisateur[],
  identifiant: string,
): CompteUtilisateur | undefined {
  const cherche = identifiant.trim().toLowerCase();
  return comptes.find((compte) => String(compte.identifiant ?? "").toLowerCase() === cherche);
}
