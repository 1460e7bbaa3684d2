// Messages of CSV export and import.

export const MESSAGE_AUCUNE_DONNEE = "Le fichier CSV ne contient aucune donnée à importer.";
export const MESSAGE_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
export const MESSAGE_ROLE_LECTEUR = "Rôle Lecteur : import CSV refusé.";
/** Ends every refusal of a line: the import is whole or nothing. */
export const SUITE_REFUS = " Aucune ligne n'a été importée.";

/** Largest file read (a bigger one would hold the interface's memory for long). */
export const TAILLE_MAX_CSV_OCTETS = 32 * 1024 * 1024;

export function messageFichierTropGrand(octets: number): string {
  const mo = (octets / (1024 * 1024)).toLocaleString("fr-FR", { maximumFractionDigits: 1 });
  return `Fichier CSV trop volumineux (${mo} Mo) : la limite est de ${TAILLE_MAX_CSV_OCTETS / (1024 * 1024)} Mo. Découpez-le en plusieurs fichiers.`;
}

export function messageExport(nombre: number, messageEnregistrement: string): string {
  return `${nombre} ligne(s) CSV exportée(s). ${messageEnregistrement}`;
}

export function messageImport(nombre: number): string {
  return `${nombre} ligne(s) importée(s) depuis le fichier CSV.`;
}
