// Whole numbers written in French words, as quotes and invoices state their total
// ("Arrêté le présent devis à la somme de … francs CFA"). Rules of the 1990
// reform are not applied: hyphens only inside the tens, as most offices write.

const UNITES = [
  "zéro",
  "un",
  "deux",
  "trois",
  "quatre",
  "cinq",
  "six",
  "sept",
  "huit",
  "neuf",
  "dix",
  "onze",
  "douze",
  "treize",
  "quatorze",
  "quinze",
  "seize",
  "dix-sept",
  "dix-huit",
  "dix-neuf",
];
const DIZAINES = ["", "", "vingt", "trente", "quarante", "cinquante", "soixante"];

/** 0 to 99. */
function moinsDeCent(n: number): string {
  if (n < 20) return UNITES[n];
  const dizaine = Math.floor(n / 10);
  const unite = n % 10;
  if (dizaine === 7 || dizaine === 9) {
    // soixante-dix … soixante-dix-neuf, quatre-vingt-dix … quatre-vingt-dix-neuf
    const base = dizaine === 7 ? "soixante" : "quatre-vingt";
    const reste = 10 + unite;
    return dizaine === 7 && unite === 1 ? `${base} et onze` : `${base}-${UNITES[reste]}`;
  }
  if (dizaine === 8) return unite === 0 ? "quatre-vingts" : `quatre-vingt-${UNITES[unite]}`;
  if (unite === 0) return DIZAINES[dizaine];
  if (unite === 1) return `${DIZAINES[dizaine]} et un`;
  return `${DIZAINES[dizaine]}-${UNITES[unite]}`;
}

/** 0 to 999; `final`: nothing follows, so "cents" and "quatre-vingts" keep their s. */
function moinsDeMille(n: number, final: boolean): string {
  const centaines = Math.floor(n / 100);
  const reste = n % 100;
  let texteReste = reste > 0 ? moinsDeCent(reste) : "";
  if (!final && texteReste === "quatre-vingts") texteReste = "quatre-vingt";
  if (centaines === 0) return texteReste;
  const cent =
    centaines === 1 ? "cent" : `${UNITES[centaines]} cent${reste === 0 && final ? "s" : ""}`;
  return texteReste ? `${cent} ${texteReste}` : cent;
}

const GRANDS = [
  { valeur: 1_000_000_000, singulier: "milliard", pluriel: "milliards" },
  { valeur: 1_000_000, singulier: "million", pluriel: "millions" },
];

/** A whole number in French words; negative numbers are preceded by "moins". */
export function nombreEnLettres(nombre: number): string {
  if (!Number.isFinite(nombre)) return "";
  let n = Math.trunc(Math.abs(nombre));
  if (n === 0) return UNITES[0];
  const morceaux: string[] = [];
  for (const grand of GRANDS) {
    const combien = Math.floor(n / grand.valeur);
    if (combien > 0) {
      // "deux cents millions": millions and milliards are nouns, the number before stays final.
      morceaux.push(`${nombreEnLettres(combien)} ${combien > 1 ? grand.pluriel : grand.singulier}`);
      n %= grand.valeur;
    }
  }
  const milliers = Math.floor(n / 1000);
  const reste = n % 1000;
  if (milliers > 0)
    morceaux.push(milliers === 1 ? "mille" : `${moinsDeMille(milliers, false)} mille`);
  if (reste > 0) morceaux.push(moinsDeMille(reste, true));
  return `${nombre < 0 ? "moins " : ""}${morceaux.join(" ")}`;
}
