// "CSV" tool of a module list: the shown records written to a file through the
// host bridge. The text is made one slice of lines at a time and handed to the
// host piece by piece, so that a long list is never one string nor one message,
// and the page gets the hand back between slices.
import { BUDGET_TRANCHE_MS, cederLaMain } from "../../commun/tranches";
import { dateDuJour } from "../../commun/horloge";
import { enregistrerFichierParMorceaux } from "../../documents/hote/enregistrementMorceaux";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue";
import {
  enteteCsv,
  FIN_LIGNE_EXPORT,
  ligneCsv,
  MARQUE_ORDRE_OCTETS,
  messageExport,
  nomFichierCsv,
  TYPE_MIME_CSV,
} from "../../records/csv";

export interface OptionsExport {
  /** Share of the lines written, from 0 to 1, between slices. */
  surAvancement?: (part: number) => void;
}

/** Lines written between two readings of the clock. */
const LIGNES_PAR_CONTROLE = 64;

/**
 * The file text in pieces, joined the same text as `texteCsv` gives: the mark
 * and the header, then the lines of one slice of work per piece.
 */
export async function* morceauxTexteCsv(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  options: OptionsExport = {},
): AsyncGenerator<string> {
  yield MARQUE_ORDRE_OCTETS + enteteCsv(module);
  let rang = 0;
  while (rang < fiches.length) {
    const debut = performance.now();
    const lignes: string[] = [""]; // the line end before the slice's first line
    do {
      const fin = Math.min(fiches.length, rang + LIGNES_PAR_CONTROLE);
      for (; rang < fin; rang += 1) lignes.push(ligneCsv(module, fiches[rang]));
    } while (rang < fiches.length && performance.now() - debut < BUDGET_TRANCHE_MS);
    yield lignes.join(FIN_LIGNE_EXPORT);
    options.surAvancement?.(rang / fiches.length);
    if (rang < fiches.length) await cederLaMain();
  }
}

/** Writes the shown list to "<module id>-<JJ-MM-AAAA>.csv"; answers the status message. */
export async function exporterCsv(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  options: OptionsExport = {},
): Promise<string> {
  const resultat = await enregistrerFichierParMorceaux(
    nomFichierCsv(module, dateDuJour()),
    TYPE_MIME_CSV,
    morceauxTexteCsv(module, fiches, options),
    false,
  );
  return resultat.ok ? messageExport(fiches.length, resultat.message) : resultat.message;
}
