// Store change notices: the store announces every committed write with the tables it
// touched. The exchange pushes a snapshot only after a write to a table the snapshot
// carries, instead of rebuilding it on a clock.
import Dexie, { type IntervalTree, type IntervalTreeNode, type ObservabilitySet } from "dexie";
import { TABLES_MODULES } from "../../records/catalogue";
import { baseCourante } from "../../records/store/base";

const TABLES_INSTANTANE = new Set([...TABLES_MODULES, "comptes", "parametres"]);
/** Keys of `meta` that belong to the exchange itself (inbox, acknowledgement, applied ids). */
export const PREFIXE_CLES_ECHANGE = "lan_";

function noeuds(arbre: IntervalTree | null | undefined, sortie: IntervalTreeNode[] = []) {
  if (!arbre || arbre.d === 0) return sortie;
  const noeud = arbre as IntervalTreeNode;
  sortie.push(noeud);
  noeuds(noeud.l, sortie);
  noeuds(noeud.r, sortie);
  return sortie;
}

/** Only the exchange's own keys of `meta` were written. */
function clesEchangeSeulement(arbre: IntervalTree): boolean {
  return noeuds(arbre).every(
    (n) => n.from === n.to && typeof n.from === "string" && n.from.startsWith(PREFIXE_CLES_ECHANGE),
  );
}

/** True when the written parts touch what the snapshot carries in the database `nomBase`. */
export function toucheInstantane(parties: ObservabilitySet, nomBase: string): boolean {
  const prefixe = `idb://${nomBase}/`;
  for (const [partie, arbre] of Object.entries(parties)) {
    if (!partie.startsWith(prefixe)) continue;
    const [table, index] = partie.slice(prefixe.length).split("/");
    if (TABLES_INSTANTANE.has(table)) return true;
    // `meta` holds the invitations and deletion records too: any key but the exchange's.
    if (table === "meta" && index === "" && !clesEchangeSeulement(arbre)) return true;
  }
  return false;
}

/** Calls `rappel` after each committed write that changes the snapshot; returns the unsubscribe. */
export function ecouterChangementsInstantane(rappel: () => void): () => void {
  const abonne = (parties: ObservabilitySet) => {
    if (toucheInstantane(parties, baseCourante().name)) rappel();
  };
  Dexie.on.storagemutated.subscribe(abonne);
  return () => Dexie.on.storagemutated.unsubscribe(abonne);
}
