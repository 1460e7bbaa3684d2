import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BaseLocale } from "./base";
import { attribuerNumeroFacture } from "./numerosFactures";
import { nouvelleBaseDeTest } from "./testBase";

let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});
afterEach(() => {
  vi.restoreAllMocks();
  base.close();
});

const numero = async (id: string, annee: number) => {
  const r = await attribuerNumeroFacture("chantiers_peinture", id, annee, "patron");
  if (!r.ok) throw new Error(r.message);
  return r.numero;
};

describe("invoice numbers", () => {
  it("follow one sequence per year, keep a job's number and never give one twice", async () => {
    expect(await numero("a", 2026)).toBe("FAC-2026-1");
    expect(await numero("b", 2026)).toBe("FAC-2026-2");
    expect(await numero("a", 2026)).toBe("FAC-2026-1");
    expect(await numero("c", 2027)).toBe("FAC-2027-1");
    expect(await numero("d", 2026)).toBe("FAC-2026-3");
    const journal = await base.journal.orderBy("horodatage").toArray();
    expect(journal.map((e) => [e.action, e.cible, e.details])).toEqual([
      ["NUMERO_FACTURE", "chantiers_peinture:a", "FAC-2026-1"],
      ["NUMERO_FACTURE", "chantiers_peinture:b", "FAC-2026-2"],
      ["NUMERO_FACTURE", "chantiers_peinture:c", "FAC-2027-1"],
      ["NUMERO_FACTURE", "chantiers_peinture:d", "FAC-2026-3"],
    ]);
  });

  it("takes nothing when the journal cannot be written", async () => {
    vi.spyOn(base.journal, "bulkAdd").mockRejectedValue(new Error("disque"));
    const r = await attribuerNumeroFacture("chantiers_peinture", "a", 2026, "patron");
    expect(r.ok).toBe(false);
    vi.restoreAllMocks();
    expect(await numero("b", 2026)).toBe("FAC-2026-1");
  });
});
