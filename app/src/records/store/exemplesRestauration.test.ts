import { beforeEach, describe, expect, it, vi } from "vitest";
import { TABLES_MODULES } from "../catalogue";
import type { BaseLocale } from "./base";
import {
  CLE_STRUCTURE,
  effacerExemples,
  enregistrerFiche,
  genererExemples,
  lireTombstones,
  restaurerTables,
  supprimerFiches,
} from "./index";
import { nouvelleBaseDeTest } from "./testBase";

let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});

const compter = async () => Promise.all(TABLES_MODULES.map((t) => base.tableModule(t).count()));
const derniereAction = async () => {
  const e = await base.journal.orderBy("horodatage").last();
  return `${e?.action} ${e?.cible} ${e?.details}`;
};

describe("example records", () => {
  it("writes fifteen complete examples once; a deleted one comes back on the next run", async () => {
    expect(await genererExemples("u")).toEqual({ ok: true, nombre: 15 });
    expect(await compter()).toEqual([3, 3, 3, 3, 3]);
    const ex = await base.tableModule("chantiers_peinture").get("ex-module1-2");
    expect(ex).toMatchObject({
      numero_chantier: "PNT-CH-002",
      montant_total: 1064000,
      reste_a_payer: 464000,
      op_uuid: "op-ex-module1-2",
      version_enregistrement: 1,
      est_exemple: true,
      est_formation: false,
    });
    expect(ex?.cree_le).toBe(ex?.modifie_le);
    expect((await base.tableModule("caisse_peinture").get("ex-module5-3"))?.numero_piece).toBe(
      "CAI-PNT-303",
    );

    expect(await genererExemples("u")).toEqual({ ok: true, nombre: 0 });
    await supprimerFiches("stocks_peintures", ["ex-module3-1"], "u");
    expect(await genererExemples("u")).toEqual({ ok: true, nombre: 1 });
    const entrees = await base.journal.where("action").equals("GENERATION_EXEMPLES").toArray();
    expect(entrees.map((e) => `${e.cible} ${e.details}`).sort()).toEqual([
      "tous_modules nb=0",
      "tous_modules nb=1",
      "tous_modules nb=15",
    ]);
  });

  it("clearing deletes only untouched examples, keeps real and edited ones, writes no tombstone", async () => {
    await genererExemples("u");
    await enregistrerFiche(
      "clients_equipe",
      { id: "ex-module4-1", telephone: "+242 06 555 99 99" },
      "u",
    );
    await enregistrerFiche("clients_equipe", { id: "reel", nom_complet: "Client réel" }, "u");
    expect(await effacerExemples("u")).toEqual({ ok: true, nombre: 14 });
    expect(await base.tableModule("clients_equipe").toCollection().primaryKeys()).toEqual([
      "ex-module4-1",
      "reel",
    ]);
    expect(await compter()).toEqual([0, 0, 0, 2, 0]);
    const t = await lireTombstones();
    expect(t.ok && t.tombstones).toEqual([]);
    expect(await derniereAction()).toBe("EFFACEMENT_EXEMPLES tous_modules nb=14");
  });
});

describe("restaurerTables", () => {
  it("replaces only the tables present, stores the organisation and keeps journal and tombstones", async () => {
    await genererExemples("u");
    await supprimerFiches("baremes_peinture", ["ex-module2-1"], "u");
    const journalAvant = await base.journal.count();
    const fiche = {
      id: "r1",
      version_enregistrement: 7,
      cree_le: "2025-01-01T00:00:00.000Z",
      montant_total: 1,
    };
    const structure = { nomOrganisme: "Peintures du Fleuve", devise: "FCFA" };
    const r = await restaurerTables(
      {
        chantiers_peinture: [fiche, { ...fiche, id: "r2" }],
        caisse_peinture: [],
        comptes: [{ id: "pirate" }],
        structure,
      },
      "proprietaire",
    );
    expect(r).toEqual({ ok: true, tablesRestaurees: 2, lignesRestaurees: 2, structure });
    expect(await base.tableModule("chantiers_peinture").toArray()).toEqual([
      fiche,
      { ...fiche, id: "r2" },
    ]);
    expect(await compter()).toEqual([2, 2, 3, 3, 0]);
    expect(await base.comptes.count()).toBe(0);
    expect((await base.parametres.get(CLE_STRUCTURE))?.valeur).toEqual(structure);
    expect(await base.journal.count()).toBe(journalAvant + 1);
    expect(await derniereAction()).toBe("RESTAURATION_SAUVEGARDE base_locale tables=2;lignes=2");
    const t = await lireTombstones();
    expect(t.ok && t.tombstones.map((x) => x.id)).toEqual(["ex-module2-1"]);
  });

  it("counts a record written twice under one id once, the later one kept", async () => {
    const r = await restaurerTables(
      { stocks_peintures: [{ id: "s", n: 1 }, { id: "t" }, { id: "s", n: 2 }] },
      "u",
    );
    expect(r).toEqual({ ok: true, tablesRestaurees: 1, lignesRestaurees: 2 });
    expect(await base.tableModule("stocks_peintures").get("s")).toEqual({ id: "s", n: 2 });
    expect(await derniereAction()).toBe("RESTAURATION_SAUVEGARDE base_locale tables=1;lignes=2");
  });

  it("without a structure reports none and leaves the settings alone", async () => {
    const r = await restaurerTables({ stocks_peintures: [{ id: "s" }], structure: "texte" }, "u");
    expect(r).toEqual({ ok: true, tablesRestaurees: 1, lignesRestaurees: 1 });
    expect(await base.parametres.count()).toBe(0);
  });

  it.each([
    [
      "a record without id",
      { stocks_peintures: [{ id: "ok" }], caisse_peinture: [{ numero_piece: "x" }] },
      /Caisse & Résultat/,
    ],
    ["a record that is not an object", { stocks_peintures: ["x"] }, /Stocks Peinture/],
    ["content that is not a record", [] as never, /illisible/],
  ])("refuses %s before writing anything", async (_cas, donnees, message) => {
    await genererExemples("u");
    const journalAvant = await base.journal.count();
    const r = await restaurerTables(donnees, "u");
    expect(r.ok).toBe(false);
    if (!r.ok) expect(r.message).toMatch(message);
    expect(await compter()).toEqual([3, 3, 3, 3, 3]);
    expect(await base.journal.count()).toBe(journalAvant);
  });

  it("leaves every table, the organisation and the journal as they were when the store fails half-way", async () => {
    await genererExemples("u");
    await base.parametres.put({ cle: CLE_STRUCTURE, valeur: { nomOrganisme: "Avant" } });
    const avant = await Promise.all(TABLES_MODULES.map((t) => base.tableModule(t).toArray()));
    const journalAvant = await base.journal.toArray();
    // The fourth table's write fails after three tables were emptied and refilled.
    const quota = Object.assign(new Error("quota"), { name: "QuotaExceededError" });
    vi.spyOn(base.tableModule("clients_equipe"), "bulkPut").mockRejectedValueOnce(quota);
    const fiche = { id: "n", version_enregistrement: 1 };
    const r = await restaurerTables(
      Object.fromEntries([...TABLES_MODULES.map((t) => [t, [fiche]]), ["structure", {}]]),
      "u",
    );
    expect(r).toEqual({
      ok: false,
      message:
        "Restauration impossible : l'espace de stockage de l'appareil est plein. Aucune donnée n'a été modifiée.",
    });
    expect(await Promise.all(TABLES_MODULES.map((t) => base.tableModule(t).toArray()))).toEqual(
      avant,
    );
    expect((await base.parametres.get(CLE_STRUCTURE))?.valeur).toEqual({ nomOrganisme: "Avant" });
    expect(await base.journal.toArray()).toEqual(journalAvant);
  });
});
