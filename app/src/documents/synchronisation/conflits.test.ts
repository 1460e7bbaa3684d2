import { beforeEach, describe, expect, it } from "vitest";
import { BaseLocale, utiliserBase } from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { fichesEquivalentes, lignesComparaison } from "./comparaison";
import {
  ajouterConflitsEnAttente,
  CLE_CONFLITS_EN_ATTENTE,
  ecouterConflitsEnAttente,
  lireConflitsEnAttente,
  retirerConflitEnAttente,
  viderConflitsEnAttente,
} from "./conflitsEnAttente";
import { ORIGINE_CONFLIT_PAQUET, ORIGINE_CONFLIT_WIFI, type ConflitSynchronisation } from "./types";

const TABLE = "chantiers_peinture";
let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});

const conflit = (id: string, nom: string, source: "paquet" | "wifi" = "paquet") =>
  ({
    table: TABLE,
    id,
    local: { id, nom_client: "Local", version_enregistrement: 2 },
    distant: { id, nom_client: nom, version_enregistrement: 2 },
    source,
    origine: source === "wifi" ? ORIGINE_CONFLIT_WIFI : ORIGINE_CONFLIT_PAQUET,
  }) satisfies ConflitSynchronisation;

const ids = async () => {
  const r = await lireConflitsEnAttente();
  if (!r.ok) throw new Error(r.message);
  return r.conflits.map((c) => `${c.id}=${String(c.distant.nom_client)}`);
};

describe("pending conflicts", () => {
  it("keeps one entry per record in order of arrival, a newer one replacing it in place", async () => {
    await ajouterConflitsEnAttente([conflit("a", "A1"), conflit("b", "B1")]);
    await ajouterConflitsEnAttente([conflit("c", "C1"), conflit("a", "A2")]);
    expect(await ids()).toEqual(["a=A2", "b=B1", "c=C1"]);
    await retirerConflitEnAttente(TABLE, "b");
    await retirerConflitEnAttente(TABLE, "absent");
    expect(await ids()).toEqual(["a=A2", "c=C1"]);
  });

  it("survives a reload of the interface (stored in meta)", async () => {
    await ajouterConflitsEnAttente([conflit("a", "A1", "wifi")]);
    const rouverte = new BaseLocale(base.name);
    utiliserBase(rouverte);
    expect(await lireConflitsEnAttente()).toMatchObject({
      ok: true,
      conflits: [{ id: "a", source: "wifi", origine: "Conflit Wi-Fi (HTTP 409)" }],
    });
  });

  it("tells listeners after each change and empties on Reporter", async () => {
    const recus: number[] = [];
    const arreter = ecouterConflitsEnAttente((liste) => recus.push(liste.length));
    await ajouterConflitsEnAttente([conflit("a", "A"), conflit("b", "B")]);
    await viderConflitsEnAttente();
    arreter();
    await ajouterConflitsEnAttente([conflit("c", "C")]);
    expect(recus).toEqual([2, 0]);
    expect(await ids()).toEqual(["c=C"]);
  });

  it("reads damaged stored entries defensively", async () => {
    await base.meta.put({
      cle: CLE_CONFLITS_EN_ATTENTE,
      valeur: [
        null,
        { table: TABLE, id: "", local: {}, distant: {} },
        { table: TABLE, id: "x", local: "texte", distant: {} },
        { table: TABLE, id: "ok", local: {}, distant: {}, source: "??" },
      ],
    });
    expect(await lireConflitsEnAttente()).toEqual({
      ok: true,
      conflits: [
        {
          table: TABLE,
          id: "ok",
          local: {},
          distant: {},
          source: "paquet",
          origine: ORIGINE_CONFLIT_PAQUET,
        },
      ],
    });
  });
});

describe("comparison", () => {
  it("ignores envelope members and reads missing and empty values alike", () => {
    const a = {
      id: "1",
      op_uuid: "x",
      modifie_le: "t1",
      version_enregistrement: 2,
      est_exemple: true,
      nom_client: "A",
      notes: "",
    };
    const b = {
      id: "1",
      op_uuid: "y",
      modifie_le: "t2",
      version_enregistrement: 3,
      est_exemple: false,
      nom_client: "A",
    };
    expect(fichesEquivalentes(a, b)).toBe(true);
    expect(fichesEquivalentes(a, { ...b, nom_client: "B" })).toBe(false);
    expect(fichesEquivalentes({ montant: 1000 }, { montant: "1000" })).toBe(true);
  });

  it("lists local members first, then distant-only ones, with the module's labels", () => {
    const lignes = lignesComparaison({
      ...conflit("1", "Awa"),
      local: { id: "1", nom_client: "Moussa", zz_local: "x", version_enregistrement: 3 },
      distant: {
        id: "1",
        nom_client: "Awa",
        zz_local: "x",
        observations: "Blanc cassé",
        op_uuid: "o",
      },
    });
    expect(lignes).toEqual([
      {
        cle: "nom_client",
        libelle: "Client / Propriétaire",
        local: "Moussa",
        distant: "Awa",
        differente: true,
      },
      { cle: "zz_local", libelle: "zz_local", local: "x", distant: "x", differente: false },
      {
        cle: "observations",
        libelle: "Teintes nuancier, échafaudage & pièces",
        local: "—",
        distant: "Blanc cassé",
        differente: true,
      },
    ]);
  });
});
