import { expect, it, vi } from "vitest";
import { stockageFileIndexedDb } from "./stockageFile";

it("keeps the phone's queued changes with strict durability", async () => {
  // Spied before opening: Dexie keeps the database's own transaction function.
  const transaction = vi.spyOn(IDBDatabase.prototype, "transaction");
  const file = stockageFileIndexedDb(`test-file-${Math.random()}`);
  await file.ajouter({
    op_uuid: "op-1",
    compte_id: "c1",
    identifiant: "gerant",
    operation: {
      type: "delete",
      table: "caisse_peinture",
      id: "f1",
      op_uuid: "op-1",
      cree_le: "2026-01-01T00:00:00.000Z",
    },
  });
  expect(await file.lireFile("c1")).toHaveLength(1);
  const ecritures = transaction.mock.calls.filter(([, mode]) => mode === "readwrite");
  expect(ecritures.length).toBeGreaterThan(0);
  for (const [, , options] of ecritures) expect(options).toEqual({ durability: "strict" });
  transaction.mockRestore();
});
