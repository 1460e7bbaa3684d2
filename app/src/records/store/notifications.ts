// Tells the open screens that module records changed behind their back (a package
// import, a conflict resolution, changes pulled from the LAN), so they reload.
type Ecouteur = () => void;

const ecouteurs = new Set<Ecouteur>();

/** Calls `ecouteur` after each announced change; returns the unsubscribe. */
export function ecouterDonneesModifiees(ecouteur: Ecouteur): () => void {
  ecouteurs.add(ecouteur);
  return () => void ecouteurs.delete(ecouteur);
}

/** Announces that module records were written outside the screen that shows them. */
export function signalerDonneesModifiees(): void {
  for (const ecouteur of [...ecouteurs]) ecouteur();
}
