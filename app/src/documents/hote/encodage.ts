// Byte and name encodings of the host bridge: file contents always travel as
// standard base64 (RFC 4648, with padding), text files as their UTF-8 bytes.

const TAILLE_TRANCHE = 0x8000;

/** Standard base64 of raw bytes, built in slices so large PDFs do not overflow the call stack. */
export function octetsVersBase64(octets: Uint8Array): string {
  let binaire = "";
  for (let debut = 0; debut < octets.length; debut += TAILLE_TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + TAILLE_TRANCHE));
  }
  return btoa(binaire);
}

/** Base64 of the UTF-8 bytes of a text (CSV, backup, sync package). */
export function texteVersBase64(texte: string): string {
  return octetsVersBase64(new TextEncoder().encode(texte));
}

/** Bytes of a base64 text; line breaks and spaces are ignored. Throws on invalid input. */
export function base64VersOctets(base64: string): Uint8Array {
  const binaire = atob(base64.replace(/[\s]/g, ""));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
  return octets;
}

/**
 * Reduces a display name to a folder name: accents removed (NFD, combining marks
 * U+0300–U+036F dropped), then every character other than ASCII letters, digits,
 * space, "_" and "-" dropped, trimmed; "ZOBRIX" when nothing is left.
 */
export function nettoyerNomDossierApplication(nom: string): string {
  const sansAccents = nom.normalize("NFD").replace(/[\u0300-\u036f]/g, "");
  const propre = sansAccents.replace(/[^A-Za-z0-9 _-]/g, "").trim();
  return propre || "ZOBRIX";
}

// Name of the folder under the user's Documents where every file of the
// application is written; it has been fixed since the first release, so files
// saved by earlier versions and by this one end up side by side.
const NOM_DOSSIER_DOCUMENTS = "ZOBRIX Diveviz Evorarir Edi";

/** Folder name sent to the hosts with every saved file. */
export function nomDossierApplication(): string {
  return nettoyerNomDossierApplication(NOM_DOSSIER_DOCUMENTS);
}
