// The pending list as component state: read once at mount, then kept current by
// the change notifications of the list.
import { useEffect, useState } from "preact/hooks";
import { ecouterConflitsEnAttente, lireConflitsEnAttente } from "./conflitsEnAttente";
import type { ConflitSynchronisation } from "./types";

/** `actif` false (e.g. before the store is chosen) leaves the list empty and unread. */
export function useConflitsEnAttente(actif = true): ConflitSynchronisation[] {
  const [conflits, setConflits] = useState<ConflitSynchronisation[]>([]);
  useEffect(() => {
    if (!actif) return;
    let change = false;
    const arreter = ecouterConflitsEnAttente((liste) => {
      change = true;
      setConflits(liste);
    });
    void lireConflitsEnAttente().then((r) => {
      // A change announced while reading is newer than what was read.
      if (r.ok && !change) setConflits(r.conflits);
    });
    return arreter;
  }, [actif]);
  return conflits;
}
