// The symbol versions this encoder draws: 1 to 8 at error-correction level L, as
// given by the block and alignment tables of ISO/IEC 18004.

export interface VersionQr {
  version: number;
  /** Side of the symbol in modules: 17 + 4 × version. */
  cote: number;
  codewordsDonnees: number;
  correctionParBloc: number;
  blocs: number;
  /** Alignment-pattern centre coordinates (rows and columns alike). */
  alignements: readonly number[];
}

const TABLE: ReadonlyArray<[number, number, number, readonly number[]]> = [
  // data codewords, correction per block, blocks, alignment centres
  [19, 7, 1, []],
  [34, 10, 1, [6, 18]],
  [55, 15, 1, [6, 22]],
  [80, 20, 1, [6, 26]],
  [108, 26, 1, [6, 30]],
  [136, 18, 2, [6, 34]],
  [156, 20, 2, [6, 22, 38]],
  [194, 24, 2, [6, 24, 42]],
];

export const VERSIONS_QR: readonly VersionQr[] = TABLE.map(
  ([codewordsDonnees, correctionParBloc, blocs, alignements], i) => ({
    version: i + 1,
    cote: 17 + 4 * (i + 1),
    codewordsDonnees,
    correctionParBloc,
    blocs,
    alignements,
  }),
);

/** Mode (4 bits) and byte count (8 bits) take the room of two codewords. */
export const OCTETS_EN_TETE = 2;

/** The most text bytes a symbol can carry: 192, in version 8. */
export const OCTETS_MAX = VERSIONS_QR[VERSIONS_QR.length - 1].codewordsDonnees - OCTETS_EN_TETE;

/** Format word of level L with mask pattern 0 (15 bits, masked). */
export const MOT_FORMAT_L_MASQUE_0 = 30660;

/** 18-bit version words, versions 7 and 8 only. */
export const MOTS_VERSION: Readonly<Record<number, number>> = { 7: 31892, 8: 34236 };

/** The smallest version whose data codewords hold `octets` bytes and their header, or undefined. */
export function versionPour(octets: number): VersionQr | undefined {
  return VERSIONS_QR.find((v) => v.codewordsDonnees >= octets + OCTETS_EN_TETE);
}
