// Single source of "now" for every timestamp the system writes. Tests and the
// training mode can swap the source (e.g. to simulate a clock set back).
let sourceHeure: () => number = () => Date.now();

/** Milliseconds since 1970-01-01 UTC. */
export function maintenantMs(): number {
  return sourceHeure();
}

/** Current time as ISO 8601 UTC text with milliseconds: YYYY-MM-DDTHH:MM:SS.mmmZ. */
export function maintenantIso(): string {
  return new Date(sourceHeure()).toISOString();
}

/** Replaces the time source; returns the function that puts the previous one back. */
export function remplacerHorloge(nouvelleSource: () => number): () => void {
  const precedente = sourceHeure;
  sourceHeure = nouvelleSource;
  return () => {
    sourceHeure = precedente;
  };
}

/** Local calendar date of an instant as "JJ/MM/AAAA". */
export function dateLocaleJjMmAaaa(ms: number): string {
  const d = new Date(ms);
  const jour = String(d.getDate()).padStart(2, "0");
  const mois = String(d.getMonth() + 1).padStart(2, "0");
  return `${jour}/${mois}/${String(d.getFullYear()).padStart(4, "0")}`;
}

/** Today's date in the device's local time zone, "JJ/MM/AAAA". */
export function dateDuJour(): string {
  return dateLocaleJjMmAaaa(maintenantMs());
}
