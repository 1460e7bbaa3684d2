// The pending conflicts, kept in table `meta` so that they survive a reload and a
// lock: one entry per (table, id), in order of arrival. Listeners hear every change.
import {
  baseCourante,
  messageEchecBase,
  type BaseLocale,
  type Resultat,
} from "../../records/store";
import { ORIGINE_CONFLIT_PAQUET, ORIGINE_CONFLIT_WIFI, type ConflitSynchronisation } from "./types";

/** Key of the pending list in table `meta`. */
export const CLE_CONFLITS_EN_ATTENTE = "conflits_en_attente";

const estObjet = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

const clePaire = (table: string, id: string): string => `${table}\u0000${id}`;

/** A stored or received entry, or undefined when it cannot be shown or resolved. */
function normaliserConflit(brut: unknown): ConflitSynchronisation | undefined {
  if (!estObjet(brut)) return undefined;
  const { table, id, local, distant, source, origine, cote_stocke } = brut;
  if (typeof table !== "string" || table === "" || typeof id !== "string" || id === "") return;
  if (!estObjet(local) || !estObjet(distant)) return undefined;
  const sourceLue = source === "wifi" || source === "local" ? source : "paquet";
  const conflit: ConflitSynchronisation = {
    table,
    id,
    local,
    distant,
    source: sourceLue,
    origine:
      typeof origine === "string" && origine !== ""
        ? origine
        : sourceLue === "wifi"
          ? ORIGINE_CONFLIT_WIFI
          : ORIGINE_CONFLIT_PAQUET,
  };
  if (cote_stocke === "local" || cote_stocke === "distant") conflit.cote_stocke = cote_stocke;
  return conflit;
}

export function normaliserConflits(valeur: unknown): ConflitSynchronisation[] {
  if (!Array.isArray(valeur)) return [];
  return fusionnerConflits(
    [],
    valeur.map(normaliserConflit).filter((c) => c !== undefined),
  );
}

/** `stockes` then `ajoutes`; an entry for a pair already present replaces it in its place. */
export function fusionnerConflits(
  stockes: readonly ConflitSynchronisation[],
  ajoutes: readonly ConflitSynchronisation[],
): ConflitSynchronisation[] {
  const parPaire = new Map<string, ConflitSynchronisation>();
  for (const c of [...stockes, ...ajoutes]) parPaire.set(clePaire(c.table, c.id), c);
  return [...parPaire.values()];
}

/** Reads the stored list (inside the caller's transaction when there is one). */
export async function lireListeConflits(base: BaseLocale): Promise<ConflitSynchronisation[]> {
  return normaliserConflits((await base.meta.get(CLE_CONFLITS_EN_ATTENTE))?.valeur);
}

/** Writes the list; an empty list removes the entry. Inside the caller's transaction on `meta`. */
export async function ecrireListeConflits(
  base: BaseLocale,
  conflits: readonly ConflitSynchronisation[],
): Promise<void> {
  if (conflits.length === 0) await base.meta.delete(CLE_CONFLITS_EN_ATTENTE);
  else await base.meta.put({ cle: CLE_CONFLITS_EN_ATTENTE, valeur: [...conflits] });
}

type EcouteurConflits = (conflits: ConflitSynchronisation[]) => void;
const ecouteurs = new Set<EcouteurConflits>();

/** Calls `ecouteur` with the whole list after every committed change. Returns the unsubscribe. */
export function ecouterConflitsEnAttente(ecouteur: EcouteurConflits): () => void {
  ecouteurs.add(ecouteur);
  return () => void ecouteurs.delete(ecouteur);
}

/** Tells the listeners; for writers that changed the list inside their own transaction. */
export function annoncerConflits(conflits: readonly ConflitSynchronisation[]): void {
  for (const ecouteur of [...ecouteurs]) ecouteur([...conflits]);
}

async function modifierListe(
  action: string,
  changer: (liste: ConflitSynchronisation[]) => ConflitSynchronisation[],
): Promise<Resultat<{ conflits: ConflitSynchronisation[] }>> {
  const base = baseCourante();
  try {
    const conflits = await base.transaction("rw", base.meta, async () => {
      const liste = changer(await lireListeConflits(base));
      await ecrireListeConflits(base, liste);
      return liste;
    });
    annoncerConflits(conflits);
    return { ok: true, conflits };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase(action, erreur) };
  }
}

/** Appends conflicts at the end; one for a pair already pending replaces it in its place. */
export function ajouterConflitsEnAttente(
  conflits: readonly ConflitSynchronisation[],
): Promise<Resultat<{ conflits: ConflitSynchronisation[] }>> {
  const recus = conflits.map(normaliserConflit).filter((c) => c !== undefined);
  return modifierListe("Mise en attente du conflit", (liste) => fusionnerConflits(liste, recus));
}

/** The pending list in order of arrival; the dialog works on the first. */
export async function lireConflitsEnAttente(): Promise<
  Resultat<{ conflits: ConflitSynchronisation[] }>
> {
  try {
    return { ok: true, conflits: await lireListeConflits(baseCourante()) };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des conflits en attente", erreur) };
  }
}

/** Drops the entry of one record (nothing happens when it is not pending). */
export function retirerConflitEnAttente(
  table: string,
  id: string,
): Promise<Resultat<{ conflits: ConflitSynchronisation[] }>> {
  return modifierListe("Retrait du conflit", (liste) =>
    liste.filter((c) => c.table !== table || c.id !== id),
  );
}

/** Empties the whole list ("Reporter"); nothing else is written. */
export function viderConflitsEnAttente(): Promise<
  Resultat<{ conflits: ConflitSynchronisation[] }>
> {
  return modifierListe("Report des conflits", () => []);
}
