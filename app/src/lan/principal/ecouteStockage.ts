// Store change notices: the store announces every committed write with the tables and
// keys it touched. The exchange pushes only after a write to what the snapshot carries,
// and only the records that write named.
import Dexie, { type ObservabilitySet } from "dexie";
import { baseCourante } from "../../records/store/base";
import { changementsDesParties, estVide, type ChangementsLocaux } from "./changementsLocaux";

/** Keys of `meta` that belong to the exchange itself (inbox, acknowledgement, applied ids). */
export const PREFIXE_CLES_ECHANGE = "lan_";

/** Calls `rappel` after each committed write that changes the snapshot; returns the unsubscribe. */
export function ecouterChangementsInstantane(
  rappel: (changements: ChangementsLocaux) => void,
): () => void {
  const abonne = (parties: ObservabilitySet) => {
    const changements = changementsDesParties(parties, baseCourante().name);
    if (!estVide(changements)) rappel(changements);
  };
  Dexie.on.storagemutated.subscribe(abonne);
  return () => Dexie.on.storagemutated.unsubscribe(abonne);
}
