// Appending to and verifying the chained audit journal.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { baseCourante } from "../store/base";
import type { BaseLocale } from "../store/base";
import { messageEchecBase } from "../store/erreurs";
import type { Resultat } from "../store/types";
import { UTILISATEUR_PAR_DEFAUT } from "./actions";
import { empreinteEntree, GENESE_JOURNAL } from "./chaine";
import { uuidApres } from "./identifiantOrdonne";
import type { PlageJournal } from "./lectureParLots";
import type { DemandeVerification } from "./travailleurVerification";
import { type BilanPlage, verifierParPlages, verifierPlage } from "./verificationParPlages";
import type { EntreeJournal, ResultatVerificationJournal } from "./types";

/** Acting user as written in the journal: "proprietaire" when none is known. */
export function utilisateurJournal(utilisateur: unknown): string {
  return typeof utilisateur === "string" && utilisateur.trim() !== ""
    ? utilisateur
    : UTILISATEUR_PAR_DEFAUT;
}

/** What a writer asks to append; time, user and chain links are added here. */
export interface EntreeDemandee {
  action: string;
  cible: string;
  details: string;
}

/**
 * The entries that follow `dernier`, chained in order. An entry written in the
 * same millisecond as the one before it gets an id that sorts after that one's,
 * so reading order stays chaining order. Pure apart from the clock and ids.
 */
export function chainerEntrees(
  dernier: EntreeJournal | undefined,
  utilisateur: string,
  demandees: readonly EntreeDemandee[],
): EntreeJournal[] {
  const auteur = utilisateurJournal(utilisateur);
  const entrees: EntreeJournal[] = [];
  let precedente = dernier;
  for (const { action, cible, details } of demandees) {
    const horodatage = maintenantIso();
    const id =
      precedente && precedente.horodatage === horodatage
        ? uuidApres(String(precedente.id))
        : nouvelUuid();
    const champs = {
      hash_precedent: precedente ? String(precedente.hash_courant) : GENESE_JOURNAL,
      horodatage,
      utilisateur: auteur,
      action: String(action ?? ""),
      cible: String(cible ?? ""),
      details: String(details ?? ""),
    };
    precedente = { id, ...champs, hash_courant: empreinteEntree(champs) };
    entrees.push(precedente);
  }
  return entrees;
}

/** Adds entries after those already added, in order; see `ouvrirAjoutJournal`. */
export type AjoutJournal = (demandees: readonly EntreeDemandee[]) => Promise<EntreeJournal[]>;

/**
 * Starts appending inside the caller's read-write transaction on `journal` (so
 * that the entries commit with the caller's writes): reads the last entry once,
 * then each call chains its entries after the previous ones and adds them. A
 * bulk writer calls it lot after lot, so hashing never holds the page for long.
 * A failing call throws, which aborts the transaction.
 */
export async function ouvrirAjoutJournal(
  base: BaseLocale,
  utilisateur: string,
): Promise<AjoutJournal> {
  let dernier = await base.journal.orderBy("horodatage").last();
  return async (demandees) => {
    const entrees = chainerEntrees(dernier, utilisateur, demandees);
    if (entrees.length === 0) return entrees;
    await base.journal.bulkAdd(entrees);
    dernier = entrees[entrees.length - 1];
    return entrees;
  };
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
    const ajouter = await ouvrirAjoutJournal(base, utilisateur);
    const [entree] = await ajouter([{ action, cible, details }]);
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
 * Reads the whole journal in reading order and checks every link and
 * fingerprint; stops hashing at the first bad entry. In workers, part by part
 * (each part read in one transaction; the journal is only ever appended to, so
 * an append during the check is counted or not, never half seen).
 */
export async function verifierJournal(): Promise<Resultat<ResultatVerificationJournal>> {
  const base = baseCourante();
  try {
    if (!base.isOpen()) await base.open();
    const idb = base.backendDB();
    const resultat =
      (await verifierDansTravailleurs(idb, base.name)) ??
      (await verifierParPlages(idb, 1, (plage, depuisGenese) =>
        verifierPlage(idb, plage, depuisGenese),
      ));
    return { ok: true, ...resultat };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Vérification du journal", erreur) };
  }
}

/** Thrown when a worker cannot run at all (none in this page, script refused). */
class TravailleurIndisponible extends Error {}

function verifierDansUnTravailleur(
  nomBase: string,
  plage: PlageJournal,
  depuisGenese: boolean,
): Promise<BilanPlage> {
  return new Promise((resoudre, rejeter) => {
    let travailleur: Worker;
    try {
      travailleur = new Worker(new URL("./travailleurVerification.ts", import.meta.url), {
        type: "module",
      });
    } catch {
      rejeter(new TravailleurIndisponible());
      return;
    }
    travailleur.onmessage = (e: MessageEvent<{ bilan?: BilanPlage; erreur?: string }>) => {
      travailleur.terminate();
      if (e.data.bilan) resoudre(e.data.bilan);
      else rejeter(new Error(e.data.erreur));
    };
    travailleur.onerror = () => {
      travailleur.terminate();
      rejeter(new TravailleurIndisponible());
    };
    travailleur.postMessage({ nomBase, plage, depuisGenese } satisfies DemandeVerification);
  });
}

/**
 * The check in workers, one per part (as many parts as processors, 2 to 4):
 * reading and hashing leave the page's thread and run side by side. Undefined
 * when workers cannot run here (the caller checks on the page's thread).
 */
async function verifierDansTravailleurs(
  idb: IDBDatabase,
  nomBase: string,
): Promise<ResultatVerificationJournal | undefined> {
  if (typeof Worker !== "function") return undefined;
  const parties = Math.min(4, Math.max(2, navigator.hardwareConcurrency || 2));
  try {
    return await verifierParPlages(idb, parties, (plage, depuisGenese) =>
      verifierDansUnTravailleur(nomBase, plage, depuisGenese),
    );
  } catch (erreur) {
    if (erreur instanceof TravailleurIndisponible) return undefined;
    throw erreur;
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
