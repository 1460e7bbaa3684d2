// Reading and saving the organisation record in table `parametres`. A save and
// its MAJ_PARAMETRES audit entry commit together.
import { ACTIONS_JOURNAL } from "../../records/journal/actions";
import { ecrireEntreeJournal } from "../../records/journal/journal";
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import { CLE_STRUCTURE } from "../../records/store/schema";
import type { Resultat } from "../../records/store/types";
import { lireStructure, type StructureOrganisation } from "./structure";

export const MESSAGE_STRUCTURE_ENREGISTREE = "Identité et préférences documentaires enregistrées.";

/** The stored record laid over the defaults; `present` says whether one was stored. */
export async function lireStructureStockee(): Promise<
  Resultat<{ structure: StructureOrganisation; present: boolean }>
> {
  try {
    const ligne = await baseCourante().parametres.get(CLE_STRUCTURE);
    return { ok: true, structure: lireStructure(ligne?.valeur), present: ligne !== undefined };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des paramètres", erreur) };
  }
}

/**
 * Stores the whole record under `structure` with the audit entry. The caller adopts
 * the returned record as the working copy and shows the message.
 */
export async function enregistrerStructure(
  structure: StructureOrganisation,
  utilisateur: string,
  message: string = MESSAGE_STRUCTURE_ENREGISTREE,
): Promise<Resultat<{ structure: StructureOrganisation; message: string }>> {
  const base = baseCourante();
  const copie: StructureOrganisation = { ...structure, niveaux: [...structure.niveaux] };
  try {
    await base.transaction("rw", base.parametres, base.journal, async () => {
      await base.parametres.put({ cle: CLE_STRUCTURE, valeur: copie });
      await ecrireEntreeJournal(
        base,
        utilisateur,
        ACTIONS_JOURNAL.MAJ_PARAMETRES,
        CLE_STRUCTURE,
        copie.nomOrganisme,
      );
    });
    return { ok: true, structure: copie, message };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Enregistrement des paramètres", erreur) };
  }
}
