// The phone's offline queue and its list of refused changes, in a small IndexedDB
// database of their own (the record store's layout stays untouched). One row per
// change, in the order it was made; every change belongs to the account that made it.
import Dexie, { type Table } from "dexie";
import { DURABILITE_ECRITURE } from "../../records/store/base";
import type { EntreeFileWifi, RefusWifi } from "./types";

export const NOM_BASE_FILE_WIFI = "zobrix-wifi-offline-queue";

export interface StockageFileWifi {
  /** The account's queued changes, oldest first. */
  lireFile(compteId: string): Promise<EntreeFileWifi[]>;
  /** Appends a change; an entry with the same operation id is replaced. */
  ajouter(entree: EntreeFileWifi): Promise<void>;
  /** Removes the listed entries only (entries added meanwhile stay). */
  retirer(seqs: readonly number[]): Promise<void>;
  /** Moves a refused change from the queue to the refusal list, in one transaction. */
  refuser(seq: number, refus: RefusWifi): Promise<void>;
  /** Removes the account's queued upserts and deletes of one record. */
  retirerFiche(compteId: string, table: string, id: string): Promise<void>;
  lireRefus(compteId: string): Promise<RefusWifi[]>;
  retirerRefus(seq: number): Promise<void>;
}

class BaseFileWifi extends Dexie {
  declare operations: Table<EntreeFileWifi, number>;
  declare refus: Table<RefusWifi, number>;

  constructor(nom: string) {
    // A queued change is the only copy until the principal takes it: on disk before kept.
    super(nom, { chromeTransactionDurability: DURABILITE_ECRITURE });
    this.version(1).stores({
      operations: "++seq, op_uuid, compte_id",
      refus: "++seq, compte_id",
    });
  }
}

function idOperation(entree: EntreeFileWifi): string {
  const op = entree.operation;
  return op.type === "delete" ? String(op.id ?? "") : String(op.record?.id ?? "");
}

export function stockageFileIndexedDb(nom = NOM_BASE_FILE_WIFI): StockageFileWifi {
  const base = new BaseFileWifi(nom);
  const parSeq = <T extends { seq?: number }>(liste: T[]) =>
    liste.sort((a, b) => (a.seq ?? 0) - (b.seq ?? 0));
  return {
    async lireFile(compteId) {
      return parSeq(await base.operations.where("compte_id").equals(compteId).toArray());
    },
    async ajouter(entree) {
      await base.transaction("rw", base.operations, async () => {
        await base.operations.where("op_uuid").equals(entree.op_uuid).delete();
        const { seq: _ancien, ...sansSeq } = entree;
        await base.operations.add(sansSeq);
      });
    },
    async retirer(seqs) {
      if (seqs.length) await base.operations.bulkDelete([...seqs]);
    },
    async refuser(seq, refus) {
      await base.transaction("rw", base.operations, base.refus, async () => {
        await base.operations.delete(seq);
        const { seq: _ancien, ...sansSeq } = refus;
        await base.refus.add(sansSeq);
      });
    },
    async retirerFiche(compteId, table, id) {
      await base.operations
        .where("compte_id")
        .equals(compteId)
        .filter((e) => e.operation.table === table && idOperation(e) === id)
        .delete();
    },
    async lireRefus(compteId) {
      return parSeq(await base.refus.where("compte_id").equals(compteId).toArray());
    },
    async retirerRefus(seq) {
      await base.refus.delete(seq);
    },
  };
}

/** Asks the browser never to evict this origin's data, where it offers the call. */
export async function demanderPersistance(): Promise<void> {
  try {
    await globalThis.navigator?.storage?.persist?.();
  } catch {
    // Plain-http pages have no storage manager; the queue is kept all the same.
  }
}
