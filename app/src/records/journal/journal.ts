// Appending to and verifying the chained audit journal.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { baseCourante } from "../store/base";
import type { BaseLocale } from "../store/base";
import { messageEchecBase } from "../store/erreurs";
import type { Resultat } from "../store/types";
import { UTILISATEUR_PAR_DEFAUT } from "./actions";
import { creerVerificationChaine, empreinteEntree, GENESE_JOURNAL } from "./chaine";
import { uuidApres } from "./identifiantOrdonne";
import { parcourirJournal } from "./lectureParLots";
import type { EntreeJournal, ResultatVerificationJournal } from "./types";

/** Acting user as written in the journal: "proprietaire" when none is known. */
export function utilisateurJournal(utilisateur: unknown): string {
  return typeof utilisateur === "string" && utilisateur.trim() !== ""
    ? utilisateur
    : UTILISATEUR_PAR_DEFAUT;
}

/**
 * Appends one entry inside a read-write transaction on `journal` (the caller's
 * when there is one, so that the entry commits with the caller's writes).
 * Throws on failure, which aborts that transaction.
 */
export async function ecrireEntreeJournal(
  base: BaseLocale,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  return base.transaction("rw", base.journal, async () => {
    const dernier = await base.journal.orderBy("horodatage").last();
    const horodatage = maintenantIso();
    const id =
      dernier && dernier.horodatage === horodatage ? uuidApres(String(dernier.id)) : nouvelUuid();
    const champs = {
      hash_precedent: dernier ? String(dernier.hash_courant) : GENESE_JOURNAL,
      horodatage,
      utilisateur: utilisateurJournal(utilisateur),
      action: String(action ?? ""),
      cible: String(cible ?? ""),
      details: String(details ?? ""),
    };
    const entree: EntreeJournal = { id, ...champs, hash_courant: empreinteEntree(champs) };
    await base.journal.add(entree);
    return entree;
  });
}

/** Appends one audit entry on its own (writers other than record saves and deletes). */
export async function ajouterEntreeJournal(
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<Resultat<{ entree: EntreeJournal }>> {
  try {
    const entree = await ecrireEntreeJournal(baseCourante(), utilisateur, action, cible, details);
    return { ok: true, entree };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Écriture du journal d'audit", erreur) };
  }
}

/**
 * Reads the whole journal in reading order (one consistent snapshot) and checks
 * every link and fingerprint; stops hashing at the first bad entry.
 */
export async function verifierJournal(): Promise<Resultat<ResultatVerificationJournal>> {
  const base = baseCourante();
  try {
    if (!base.isOpen()) await base.open();
    const examiner = creerVerificationChaine();
    let anomalieIndex: number | undefined;
    const total = await parcourirJournal(base.backendDB(), (lot) => {
      anomalieIndex = examiner(lot);
      return anomalieIndex === undefined;
    });
    return anomalieIndex === undefined
      ? { ok: true, intact: true, total }
      : { ok: true, intact: false, total, anomalieIndex };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Vérification du journal", erreur) };
  }
}

/** The `nombre` entries with the latest timestamps, newest first (journal screen). */
export async function lireEntreesRecentes(
  nombre = 80,
): Promise<Resultat<{ entrees: EntreeJournal[] }>> {
  try {
    const entrees = await baseCourante()
      .journal.orderBy("horodatage")
      .reverse()
      .limit(nombre)
      .toArray();
    return { ok: true, entrees };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture du journal", erreur) };
  }
}
