// First-run creation of the owner account and of the organisation record.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { ACTIONS_JOURNAL } from "../../records/journal/actions";
import { ecrireEntreeJournal } from "../../records/journal/journal";
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import { CLE_STRUCTURE } from "../../records/store/schema";
import type { Resultat } from "../../records/store/types";
import { ROLE_PROPRIETAIRE } from "../../records/roles/roles";
import type { StructureOrganisation } from "../parametres/structure";
import type { CompteUtilisateur } from "./compte";
import { deriverEmpreinte, genererSelHex } from "../../commun/pbkdf2";

class ErreurDejaInitialise extends Error {}

export type DeriverEmpreinte = (secret: string, selHex: string) => Promise<string>;

/**
 * Derives the PIN fingerprint, then stores the account, the organisation record and
 * the INITIALISATION entry in one transaction: a failure leaves the device exactly
 * as it was, still on the first-run screen, instead of an owner without settings.
 */
export async function creerProprietaire(
  identifiant: string,
  pin: string,
  structure: StructureOrganisation,
  deriver: DeriverEmpreinte = deriverEmpreinte,
): Promise<Resultat<{ compte: CompteUtilisateur }>> {
  let compte: CompteUtilisateur;
  try {
    const sel_hex = genererSelHex(16);
    compte = {
      id: nouvelUuid(),
      identifiant,
      nom_affiche: identifiant,
      nom_complet: structure.signataireNom || identifiant,
      role: ROLE_PROPRIETAIRE,
      sel_hex,
      pin_hash_hex: await deriver(pin, sel_hex),
      actif: true,
      cree_le: maintenantIso(),
    };
  } catch {
    return {
      ok: false,
      message: "Création du compte impossible : le calcul de l'empreinte du PIN a échoué.",
    };
  }
  const base = baseCourante();
  try {
    await base.transaction("rw", [base.comptes, base.parametres, base.journal], async () => {
      // A second window finishing the same first run must not make a second owner.
      if ((await base.comptes.count()) > 0) throw new ErreurDejaInitialise();
      await base.comptes.add({ ...compte });
      await base.parametres.put({ cle: CLE_STRUCTURE, valeur: structure });
      await ecrireEntreeJournal(
        base,
        identifiant,
        ACTIONS_JOURNAL.INITIALISATION,
        "appareil_maitre",
        structure.nomOrganisme,
      );
    });
  } catch (erreur) {
    if (erreur instanceof ErreurDejaInitialise) {
      return {
        ok: false,
        message:
          "Cet appareil a déjà un Propriétaire. Rechargez l'application pour vous connecter.",
      };
    }
    return { ok: false, message: messageEchecBase("Création du compte", erreur) };
  }
  return { ok: true, compte };
}
