// Invoice numbers "FAC-<année>-<n°>": one sequence per year kept in table `meta`,
// given once per job and never again, written in the journal with the number.
// Only the owner's device numbers invoices (a phone has no store of the business data).
import { ACTIONS_JOURNAL } from "../journal/actions";
import { ecrireEntreeJournal, utilisateurJournal } from "../journal/journal";
import { baseCourante } from "./base";
import { messageEchecBase } from "./erreurs";
import type { Resultat } from "./types";

export const CLE_NUMEROS_FACTURES = "numeros_factures";

interface RegistreFactures {
  /** Last number given, per year. */
  derniers: Record<string, number>;
  /** Number of each job already invoiced, by "<table>:<id>". */
  parPiece: Record<string, string>;
}

function lireRegistre(valeur: unknown): RegistreFactures {
  const v = (valeur ?? {}) as Partial<RegistreFactures>;
  return {
    derniers: typeof v.derniers === "object" && v.derniers ? { ...v.derniers } : {},
    parPiece: typeof v.parPiece === "object" && v.parPiece ? { ...v.parPiece } : {},
  };
}

/** The job's invoice number: the one it already has, else the next of the year. */
export async function attribuerNumeroFacture(
  table: string,
  id: string,
  annee: number,
  utilisateur: string,
): Promise<Resultat<{ numero: string; nouveau: boolean }>> {
  const base = baseCourante();
  const cible = `${table}:${id}`;
  try {
    return await base.transaction("rw", base.meta, base.journal, async () => {
      const registre = lireRegistre((await base.meta.get(CLE_NUMEROS_FACTURES))?.valeur);
      const existant = registre.parPiece[cible];
      if (existant) return { ok: true as const, numero: existant, nouveau: false };
      const suivant = (registre.derniers[String(annee)] ?? 0) + 1;
      const numero = `FAC-${annee}-${suivant}`;
      registre.derniers[String(annee)] = suivant;
      registre.parPiece[cible] = numero;
      await base.meta.put({ cle: CLE_NUMEROS_FACTURES, valeur: registre });
      await ecrireEntreeJournal(
        base,
        utilisateurJournal(utilisateur),
        ACTIONS_JOURNAL.NUMERO_FACTURE,
        cible,
        numero,
      );
      return { ok: true as const, numero, nouveau: true };
    });
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Numérotation de la facture", erreur) };
  }
}
