import { beforeEach, describe, expect, it, vi } from "vitest";
import { verifierJournal } from "../journal";
import { BaseLocale } from "./base";
import {
  compterFichesReelles,
  enregistrerFiche,
  lireFiches,
  schemaBase,
  utiliserBase,
} from "./index";
import { nouvelleBaseDeTest } from "./testBase";

let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});

describe("BaseLocale", () => {
  it("opens the ten tables with the indexes derived from the catalogue, at native version 3", () => {
    expect(schemaBase()).toEqual({
      comptes: "id, identifiant, role, actif",
      parametres: "cle",
      journal: "id, horodatage, action, cible",
      meta: "cle",
      formation: "id, apprenant_id, module_id, etat",
      chantiers_peinture: "id, indice_formation",
      baremes_peinture: "id, indice_formation",
      stocks_peintures: "id, indice_formation",
      clients_equipe: "id, indice_formation",
      caisse_peinture: "id, indice_formation",
    });
    expect(base.backendDB().version).toBe(3);
    expect([...base.backendDB().objectStoreNames].sort()).toEqual(Object.keys(schemaBase()).sort());
  });

  it("serialises concurrent saves of one record and concurrent appends", async () => {
    const resultats = await Promise.all(
      Array.from({ length: 12 }, (_, i) =>
        enregistrerFiche("caisse_peinture", { id: "c1", montant_entree: i }, "u"),
      ),
    );
    const versions = resultats
      .map((r) => (r.ok ? r.fiche.version_enregistrement : 0))
      .sort((a, b) => a - b);
    expect(versions).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 12 });
  });

  it("reads tables whole and counts records outside training mode", async () => {
    await enregistrerFiche("clients_equipe", { nom_complet: "A" }, "u");
    await enregistrerFiche("clients_equipe", { nom_complet: "B" }, "u", true);
    const fiches = await lireFiches("clients_equipe");
    expect(fiches.ok && fiches.fiches).toHaveLength(2);
    expect((await lireFiches("meta")).ok).toBe(false);
    expect(await compterFichesReelles()).toEqual({
      ok: true,
      comptes: { module1: 0, module2: 0, module3: 0, module4: 1, module5: 0 },
    });
  });

  it("asks for strict durability on every write, a record save as well as a settings row", async () => {
    // Spied before opening: Dexie keeps the database's own transaction function.
    const transaction = vi.spyOn(IDBDatabase.prototype, "transaction");
    const durable = new BaseLocale(`test-durable-${Math.random()}`);
    await durable.open();
    utiliserBase(durable);
    await enregistrerFiche("caisse_peinture", { libelle_operation: "A" }, "u");
    await durable.meta.put({ cle: "essai", valeur: 1 });
    const ecritures = transaction.mock.calls.filter(([, mode]) => mode === "readwrite");
    expect(ecritures.length).toBeGreaterThanOrEqual(2);
    for (const [, , options] of ecritures) expect(options).toEqual({ durability: "strict" });
    transaction.mockRestore();
  });
});
