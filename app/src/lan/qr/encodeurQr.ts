// QR Code Model 2 restricted to versions 1–8, level L, byte mode and mask 0: the
// text's UTF-8 bytes become a square grid of dark and light modules. A text too
// long for version 8 gives no symbol: a cut link would open the wrong page.
import { codewordsCorrection, polynomeGenerateur } from "./champGalois";
import { MOT_FORMAT_L_MASQUE_0, MOTS_VERSION, versionPour, type VersionQr } from "./versionsQr";

export interface SymboleQr {
  version: number;
  cote: number;
  /** Row-major, 1 for a dark module. */
  modules: Uint8Array;
}

const MODE_OCTETS = 0b0100;
const BOURRAGE = [236, 17];

/** Data codewords: mode, count, bytes, terminator, zero bits to a byte, then alternating pads. */
export function codewordsDonnees(octets: Uint8Array, version: VersionQr): Uint8Array {
  const bits: number[] = [];
  const ecrire = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i--) bits.push((valeur >>> i) & 1);
  };
  ecrire(MODE_OCTETS, 4);
  ecrire(octets.length, 8);
  for (const octet of octets) ecrire(octet, 8);
  const capacite = version.codewordsDonnees * 8;
  ecrire(0, Math.min(4, capacite - bits.length));
  while (bits.length % 8 !== 0) bits.push(0);
  const resultat = new Uint8Array(version.codewordsDonnees);
  for (let i = 0; i < bits.length / 8; i++) {
    let octet = 0;
    for (let b = 0; b < 8; b++) octet = (octet << 1) | bits[i * 8 + b];
    resultat[i] = octet;
  }
  for (let i = bits.length / 8, p = 0; i < resultat.length; i++, p++) {
    resultat[i] = BOURRAGE[p % 2];
  }
  return resultat;
}

/** Blocks with their correction codewords, interleaved: data first, then correction. */
export function sequenceFinale(donnees: Uint8Array, version: VersionQr): Uint8Array {
  const taille = donnees.length / version.blocs;
  const generateur = polynomeGenerateur(version.correctionParBloc);
  const blocs: Uint8Array[] = [];
  const corrections: Uint8Array[] = [];
  for (let b = 0; b < version.blocs; b++) {
    const bloc = donnees.subarray(b * taille, (b + 1) * taille);
    blocs.push(bloc);
    corrections.push(codewordsCorrection(bloc, generateur));
  }
  const sequence: number[] = [];
  for (let i = 0; i < taille; i++) for (const bloc of blocs) sequence.push(bloc[i]);
  for (let i = 0; i < version.correctionParBloc; i++) {
    for (const correction of corrections) sequence.push(correction[i]);
  }
  return Uint8Array.from(sequence);
}

class Grille {
  readonly modules: Uint8Array;
  readonly reserves: Uint8Array;
  constructor(readonly cote: number) {
    this.modules = new Uint8Array(cote * cote);
    this.reserves = new Uint8Array(cote * cote);
  }
  fonction(ligne: number, colonne: number, sombre: boolean) {
    const i = ligne * this.cote + colonne;
    this.modules[i] = sombre ? 1 : 0;
    this.reserves[i] = 1;
  }
  estReserve(ligne: number, colonne: number) {
    return this.reserves[ligne * this.cote + colonne] === 1;
  }
}

/** Finder pattern centred on (ligne, colonne) with its light separator, clipped to the grid. */
function motifRecherche(g: Grille, ligne: number, colonne: number) {
  for (let dl = -4; dl <= 4; dl++) {
    for (let dc = -4; dc <= 4; dc++) {
      const l = ligne + dl;
      const c = colonne + dc;
      if (l < 0 || l >= g.cote || c < 0 || c >= g.cote) continue;
      const distance = Math.max(Math.abs(dl), Math.abs(dc));
      g.fonction(l, c, distance !== 2 && distance !== 4);
    }
  }
}

function motifAlignement(g: Grille, ligne: number, colonne: number) {
  for (let dl = -2; dl <= 2; dl++) {
    for (let dc = -2; dc <= 2; dc++) {
      g.fonction(ligne + dl, colonne + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
    }
  }
}

/** Both copies of the 15-bit format word; bit 0 is the least significant. */
function ecrireFormat(g: Grille, mot: number) {
  const bit = (i: number) => ((mot >>> i) & 1) === 1;
  const n = g.cote;
  for (let i = 0; i <= 5; i++) g.fonction(i, 8, bit(i));
  g.fonction(7, 8, bit(6));
  g.fonction(8, 8, bit(7));
  g.fonction(8, 7, bit(8));
  for (let i = 9; i < 15; i++) g.fonction(8, 14 - i, bit(i));
  for (let i = 0; i < 8; i++) g.fonction(8, n - 1 - i, bit(i));
  for (let i = 8; i < 15; i++) g.fonction(n - 15 + i, 8, bit(i));
  g.fonction(n - 8, 8, true); // the dark module
}

function ecrireVersion(g: Grille, mot: number) {
  for (let i = 0; i < 18; i++) {
    const sombre = ((mot >>> i) & 1) === 1;
    const a = Math.floor(i / 3);
    const b = g.cote - 11 + (i % 3);
    g.fonction(a, b, sombre);
    g.fonction(b, a, sombre);
  }
}

function motifsFonction(g: Grille, version: VersionQr) {
  const n = g.cote;
  for (let i = 8; i <= n - 9; i++) {
    g.fonction(6, i, i % 2 === 0);
    g.fonction(i, 6, i % 2 === 0);
  }
  motifRecherche(g, 3, 3);
  motifRecherche(g, 3, n - 4);
  motifRecherche(g, n - 4, 3);
  const centres = version.alignements;
  for (const l of centres) {
    for (const c of centres) {
      const surRecherche =
        (l === 6 && c === 6) ||
        (l === 6 && c === centres[centres.length - 1]) ||
        (l === centres[centres.length - 1] && c === 6);
      if (!surRecherche) motifAlignement(g, l, c);
    }
  }
  // Format areas are reserved now and written last; version words are fixed already.
  ecrireFormat(g, 0);
  const motVersion = MOTS_VERSION[version.version];
  if (motVersion !== undefined) ecrireVersion(g, motVersion);
}

/** Zigzag from the bottom-right corner, two columns at a time, skipping column 6. */
function placerDonnees(g: Grille, sequence: Uint8Array) {
  const n = g.cote;
  const totalBits = sequence.length * 8;
  let indexBit = 0;
  let montee = true;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    for (let pas = 0; pas < n; pas++) {
      const ligne = montee ? n - 1 - pas : pas;
      for (const colonne of [droite, droite - 1]) {
        if (g.estReserve(ligne, colonne)) continue;
        let bit = 0;
        if (indexBit < totalBits) {
          bit = (sequence[indexBit >>> 3] >>> (7 - (indexBit & 7))) & 1;
          indexBit++;
        }
        g.modules[ligne * n + colonne] = bit;
      }
    }
    montee = !montee;
  }
}

function appliquerMasque0(g: Grille) {
  for (let l = 0; l < g.cote; l++) {
    for (let c = 0; c < g.cote; c++) {
      if (!g.estReserve(l, c) && (l + c) % 2 === 0) g.modules[l * g.cote + c] ^= 1;
    }
  }
}

/** The symbol of `texte`, or undefined when its UTF-8 bytes do not fit in version 8. */
export function encoderQr(texte: string): SymboleQr | undefined {
  const octets = new TextEncoder().encode(texte);
  const version = versionPour(octets.length);
  if (!version) return undefined;
  const g = new Grille(version.cote);
  motifsFonction(g, version);
  placerDonnees(g, sequenceFinale(codewordsDonnees(octets, version), version));
  appliquerMasque0(g);
  ecrireFormat(g, MOT_FORMAT_L_MASQUE_0);
  return { version: version.version, cote: version.cote, modules: g.modules };
}
