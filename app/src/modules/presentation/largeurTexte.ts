// Estimated width of a label in em, from rough per-character advances of the
// interface font; used to decide whether a field fits half a phone's width.

const LARGES = new Set(["M", "W", "@", "#", "%"]);
const CAPITALES_ACCENTUEES = new Set([..."ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ"]);
const MINUSCULES_LARGES = new Set(["m", "w"]);
const ETROITS = new Set([..."il1!.,;:'’|()[] "]);
const MOYENS_ETROITS = new Set([..."frtj-/"]);

function largeurCaractere(caractere: string): number {
  if (LARGES.has(caractere)) return 0.92;
  if ((caractere >= "A" && caractere <= "Z") || CAPITALES_ACCENTUEES.has(caractere)) return 0.68;
  if (MINUSCULES_LARGES.has(caractere)) return 0.78;
  if (ETROITS.has(caractere)) return 0.32;
  if (MOYENS_ETROITS.has(caractere)) return 0.42;
  return 0.56;
}

export function largeurEstimeeEm(texte: string): number {
  let total = 0;
  for (const caractere of texte) total += largeurCaractere(caractere);
  return Math.round(total * 100) / 100;
}
