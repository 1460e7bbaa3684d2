import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { verifierJournal } from "../journal";
import type { BaseLocale } from "./base";
import { CLE_TOMBSTONES, enregistrerFiche, lireTombstones, supprimerFiches } from "./index";
import { nouvelleBaseDeTest } from "./testBase";

const TABLE = "chantiers_peinture";
let base: BaseLocale;
let restaurerHorloge: (() => void) | undefined;

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});
afterEach(() => {
  restaurerHorloge?.();
  restaurerHorloge = undefined;
  vi.restoreAllMocks();
});

const horlogeFixe = (iso: string) => {
  restaurerHorloge?.();
  restaurerHorloge = remplacerHorloge(() => Date.parse(iso));
};
const enregistrer = async (...args: Parameters<typeof enregistrerFiche>) => {
  const r = await enregistrerFiche(...args);
  if (!r.ok) throw new Error(r.message);
  return r.fiche;
};
const journal = () => base.journal.orderBy("horodatage").toArray();

describe("enregistrerFiche", () => {
  it("creates with a fresh envelope, ignoring version and dates sent by the caller", async () => {
    horlogeFixe("2026-11-20T08:00:00.123Z");
    const fiche = await enregistrer(
      TABLE,
      {
        nom_client: "A",
        version_enregistrement: 9,
        cree_le: "1999-01-01T00:00:00.000Z",
        est_exemple: true,
        est_formation: true,
      },
      "gerant1",
    );
    expect(fiche).toMatchObject({
      nom_client: "A",
      version_enregistrement: 1,
      cree_le: "2026-11-20T08:00:00.123Z",
      modifie_le: "2026-11-20T08:00:00.123Z",
      est_exemple: false,
      est_formation: false,
    });
    expect(fiche.id).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    expect(fiche.op_uuid).not.toBe(fiche.id);
    expect(await base.tableModule(TABLE).get(fiche.id)).toEqual(fiche);
    expect(await journal()).toMatchObject([
      {
        action: "CREATION",
        cible: `${TABLE}:${fiche.id}`,
        details: "version=1",
        utilisateur: "gerant1",
      },
    ]);
  });

  it("versions every save, keeps unsent fields, and journals CREATION then MODIFICATION", async () => {
    horlogeFixe("2026-11-20T08:00:00.000Z");
    const premiere = await enregistrer(TABLE, { id: "f1", nom_client: "A", quantite: 10 }, "");
    let derniere = premiere;
    for (let i = 0; i < 4; i++) {
      horlogeFixe(`2026-11-20T08:00:0${i + 1}.000Z`);
      derniere = await enregistrer(TABLE, { id: "f1", nom_client: `B${i}` }, "gerant1");
    }
    expect(derniere).toMatchObject({
      version_enregistrement: 5,
      quantite: 10,
      nom_client: "B3",
      cree_le: premiere.cree_le,
      modifie_le: "2026-11-20T08:00:04.000Z",
    });
    const entrees = await journal();
    expect(entrees.map((e) => `${e.action} ${e.details} ${e.utilisateur}`)).toEqual([
      "CREATION version=1 proprietaire",
      "MODIFICATION version=2 gerant1",
      "MODIFICATION version=3 gerant1",
      "MODIFICATION version=4 gerant1",
      "MODIFICATION version=5 gerant1",
    ]);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 5 });
  });

  it("applies a replayed op_uuid once: same record, same version, no audit entry", async () => {
    const une = await enregistrer(
      TABLE,
      { id: "f1", op_uuid: "op-lan-1", nom_client: "A" },
      "collab_wifi",
    );
    const deux = await enregistrer(
      TABLE,
      { id: "f1", op_uuid: "op-lan-1", nom_client: "changé" },
      "collab_wifi",
    );
    expect(deux).toEqual(une);
    expect(await journal()).toHaveLength(1);
    // Saving without any change but without the op id is a new write.
    const trois = await enregistrer(TABLE, { id: "f1", nom_client: "A" }, "x");
    expect(trois.version_enregistrement).toBe(2);
    expect(trois.op_uuid).not.toBe("op-lan-1");
  });

  it("in training mode flags the record and leaves tombstones and journal alone", async () => {
    await supprimerFiches(TABLE, ["f1"], "u");
    const fiche = await enregistrer(TABLE, { id: "f1", nom_client: "stagiaire" }, "u", true);
    expect(fiche).toMatchObject({ est_formation: true, version_enregistrement: 1 });
    const t = await lireTombstones();
    expect(t.ok && t.tombstones.map((x) => x.id)).toEqual(["f1"]);
    expect((await journal()).map((e) => e.action)).toEqual(["SUPPRESSION_GROUPEE"]);
  });

  it("reads a corrupted stored envelope sensibly", async () => {
    await base
      .tableModule(TABLE)
      .put({ id: "f1", version_enregistrement: "3", nom_client: "A" } as never);
    await base.meta.put({ cle: CLE_TOMBSTONES, valeur: "pas une liste" });
    horlogeFixe("2026-11-20T08:00:00.000Z");
    const fiche = await enregistrer(TABLE, { id: "f1", quantite: 5 }, "u");
    expect(fiche).toMatchObject({
      version_enregistrement: 1,
      cree_le: "2026-11-20T08:00:00.000Z",
      nom_client: "A",
    });
    expect((await journal())[0].action).toBe("MODIFICATION");
    expect((await base.meta.get(CLE_TOMBSTONES))?.valeur).toBe("pas une liste"); // unchanged, not rewritten
  });

  it.each([
    ["an unknown table", () => enregistrerFiche("comptes", { id: "x" }, "u"), /Module inconnu/],
    ["no values", () => enregistrerFiche(TABLE, null as never, "u"), /mal formée/],
    [
      "a value that cannot be stored",
      () => enregistrerFiche(TABLE, { id: "x", f: () => 1 }, "u"),
      /ne peut pas être enregistrée/,
    ],
  ])("refuses %s with a French message and writes nothing", async (_cas, appel, message) => {
    const r = await appel();
    expect(r.ok).toBe(false);
    if (!r.ok) expect(r.message).toMatch(message);
    expect(await base.tableModule(TABLE).count()).toBe(0);
    expect(await base.journal.count()).toBe(0);
  });
});

describe("base version of a form", () => {
  it("saves over the version the form opened on, refuses a record that moved on", async () => {
    const v1 = await enregistrer(TABLE, { nom_client: "A" }, "u");
    const v2 = await enregistrer(TABLE, { id: v1.id, nom_client: "B" }, "u", false, 1);
    expect(v2.version_enregistrement).toBe(2);
    const entrees = (await journal()).length;
    // A form still open on version 1: its save would silently overwrite version 2.
    const refus = await enregistrerFiche(TABLE, { id: v1.id, nom_client: "C" }, "u", false, 1);
    expect(refus).toEqual({
      ok: false,
      message:
        "Cette fiche a été modifiée ailleurs pendant votre saisie : choisissez la version à conserver.",
      ficheStockee: v2,
    });
    expect(await base.tableModule(TABLE).get(v1.id)).toEqual(v2);
    expect(await journal()).toHaveLength(entrees);
    // Callers that give no base version (LAN changes already checked) are unaffected.
    expect(await enregistrer(TABLE, { id: v1.id, nom_client: "D" }, "u")).toMatchObject({
      version_enregistrement: 3,
    });
  });
});

describe("atomicity of a save and a delete", () => {
  it("a failing audit append rolls back the record and the tombstone removal", async () => {
    await enregistrer(TABLE, { id: "f1", nom_client: "avant" }, "u");
    await supprimerFiches(TABLE, ["f1"], "u");
    await enregistrer(TABLE, { id: "f2", nom_client: "témoin" }, "u");
    const avant = {
      fiches: await base.tableModule(TABLE).toArray(),
      meta: await base.meta.toArray(),
      journal: await journal(),
    };

    vi.spyOn(base.journal, "bulkAdd").mockImplementation(() => {
      throw new Error("disque plein");
    });
    const r = await enregistrerFiche(TABLE, { id: "f1", nom_client: "après" }, "u");
    expect(r).toEqual({
      ok: false,
      message: expect.stringMatching(/^Enregistrement de la fiche impossible/),
    });
    const s = await supprimerFiches(TABLE, ["f2"], "u");
    expect(s.ok).toBe(false);
    vi.restoreAllMocks();

    expect(await base.tableModule(TABLE).toArray()).toEqual(avant.fiches);
    expect(await base.meta.toArray()).toEqual(avant.meta);
    expect(await journal()).toEqual(avant.journal);
  });
});
