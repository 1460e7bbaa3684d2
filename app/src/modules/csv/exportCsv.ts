// "CSV" tool of a module list: the shown records written to a file through the
// host bridge, the text built in slices so a long list never freezes the page.
import { executerParTranches } from "../../commun/tranches";
import { enregistrerFichier } from "../../documents/hote/pontHote";
import { texteVersBase64 } from "../../documents/hote/encodage";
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
import { dateDuJour } from "../../commun/horloge";

export interface OptionsExport {
  /** Share of the lines written, from 0 to 1, between slices. */
  surAvancement?: (part: number) => void;
}

/** The file text, the same as `texteCsv` gives, built in slices. */
export async function construireTexteCsv(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  options: OptionsExport = {},
): Promise<string> {
  const lignes = [enteteCsv(module)];
  let rang = 0;
  await executerParTranches(
    () => {
      if (rang >= fiches.length) return false;
      lignes.push(ligneCsv(module, fiches[rang]));
      rang += 1;
      return true;
    },
    { surTranche: () => options.surAvancement?.(fiches.length ? rang / fiches.length : 1) },
  );
  return MARQUE_ORDRE_OCTETS + lignes.join(FIN_LIGNE_EXPORT);
}

/** Writes the shown list to "<module id>-<JJ-MM-AAAA>.csv"; answers the status message. */
export async function exporterCsv(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  options: OptionsExport = {},
): Promise<string> {
  const texte = await construireTexteCsv(module, fiches, options);
  const resultat = await enregistrerFichier(
    nomFichierCsv(module, dateDuJour()),
    TYPE_MIME_CSV,
    texteVersBase64(texte),
    false,
  );
  return resultat.ok ? messageExport(fiches.length, resultat.message) : resultat.message;
}
