import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { verifierJournal } from "../../records/journal";
import {
  ecouterDonneesModifiees,
  enregistrerFiche,
  lireTombstones,
  supprimerFiches,
  type BaseLocale,
  type FicheModule,
} from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { ajouterConflitsEnAttente, lireConflitsEnAttente } from "./conflitsEnAttente";
import { creerResolveurLocal } from "./resolveurLocal";
import { ORIGINE_CONFLIT_PAQUET, type ConflitSynchronisation } from "./types";

const TABLE = "clients_equipe";
let base: BaseLocale;
let restaurerHorloge: () => void = () => {};
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  restaurerHorloge = remplacerHorloge(() => Date.parse("2026-03-04T10:00:00.000Z"));
});
afterEach(() => restaurerHorloge());

/** A stored record at version 3 (three saves) and a package copy at version 3 that differs. */
async function conflitPaquet(): Promise<{ stockee: FicheModule; conflit: ConflitSynchronisation }> {
  let r = await enregistrerFiche(TABLE, { id: "c-1", nom_complet: "Awa" }, "gerant");
  for (const nom of ["Awa D.", "Awa Diop"])
    r = await enregistrerFiche(TABLE, { id: "c-1", nom_complet: nom }, "gerant");
  if (!r.ok) throw new Error(r.message);
  const stockee = r.fiche;
  const distant = {
    ...stockee,
    nom_complet: "Awa Ndiaye",
    op_uuid: "op-b",
    modifie_le: "2026-03-03T09:00:00.000Z",
  };
  const conflit: ConflitSynchronisation = {
    table: TABLE,
    id: "c-1",
    local: stockee,
    distant,
    source: "paquet",
    origine: ORIGINE_CONFLIT_PAQUET,
  };
  await ajouterConflitsEnAttente([conflit]);
  return { stockee, conflit };
}

const derniereEntree = async () => (await base.journal.orderBy("horodatage").toArray()).at(-1);
const enAttente = async () => {
  const r = await lireConflitsEnAttente();
  return r.ok ? r.conflits : [];
};

describe("creerResolveurLocal", () => {
  it.each([
    [
      "local",
      "Awa Diop",
      "CONFLIT_RESOLU_LOCAL",
      "Conflit résolu sur c-1 (version locale conservée).",
    ],
    [
      "distant",
      "Awa Ndiaye",
      "CONFLIT_RESOLU_DISTANT",
      "Conflit résolu sur c-1 (version distante appliquée).",
    ],
  ] as const)(
    "keeps %s at 3 against 3 as version 4 with its audit entry",
    async (choix, nom, action, message) => {
      const { stockee, conflit } = await conflitPaquet();
      let annonces = 0;
      const arreter = ecouterDonneesModifiees(() => (annonces += 1));
      const resultat = await creerResolveurLocal("gerant").resoudre(conflit, choix);
      arreter();
      expect(resultat).toEqual({ ok: true, message });
      const ecrite = await base.tableModule(TABLE).get("c-1");
      expect(ecrite).toMatchObject({
        nom_complet: nom,
        version_enregistrement: 4,
        modifie_le: "2026-03-04T10:00:00.000Z",
      });
      expect([stockee.op_uuid, "op-b"]).not.toContain(ecrite?.op_uuid);
      expect(await derniereEntree()).toMatchObject({
        utilisateur: "gerant",
        action,
        cible: "clients_equipe:c-1",
        details: "version=4",
      });
      expect(await enAttente()).toEqual([]);
      expect(annonces).toBe(1);
      expect(await verifierJournal()).toMatchObject({ ok: true, intact: true });
    },
  );

  it("refreshes the comparison instead of writing when the stored record moved on", async () => {
    const { conflit } = await conflitPaquet();
    const r = await enregistrerFiche(
      TABLE,
      { id: "c-1", nom_complet: "Awa (téléphone)" },
      "collab",
    );
    if (!r.ok) throw new Error(r.message);
    const entrees = await base.journal.count();
    const resultat = await creerResolveurLocal("gerant").resoudre(conflit, "distant");
    expect(resultat).toMatchObject({
      ok: false,
      conflitActualise: { local: { nom_complet: "Awa (téléphone)", version_enregistrement: 4 } },
    });
    expect(await base.tableModule(TABLE).get("c-1")).toEqual(r.fiche);
    expect(await base.journal.count()).toBe(entrees);
    expect(await enAttente()).toMatchObject([{ local: { version_enregistrement: 4 } }]);
    // Settled on the refreshed comparison, the version goes above all three seen.
    if (resultat.ok || !resultat.conflitActualise) throw new Error("pas d'actualisation");
    await creerResolveurLocal("gerant").resoudre(resultat.conflitActualise, "distant");
    expect(await base.tableModule(TABLE).get("c-1")).toMatchObject({
      nom_complet: "Awa Ndiaye",
      version_enregistrement: 5,
    });
  });

  it("checks the distant side when that is the stored copy (stale form)", async () => {
    const { stockee } = await conflitPaquet();
    const formulaire = { ...stockee, nom_complet: "Saisie locale", version_enregistrement: 2 };
    const conflit: ConflitSynchronisation = {
      table: TABLE,
      id: "c-1",
      local: formulaire,
      distant: stockee,
      source: "local",
      origine: "x",
      cote_stocke: "distant",
    };
    expect(await creerResolveurLocal("gerant").resoudre(conflit, "local")).toMatchObject({
      ok: true,
    });
    expect(await base.tableModule(TABLE).get("c-1")).toMatchObject({
      nom_complet: "Saisie locale",
      version_enregistrement: 4,
    });
  });

  it.each([
    ["local", { nom_complet: "Awa Diop", version_enregistrement: 4 }, 0, "version=4"],
    ["distant", undefined, 1, "suppression conservée"],
  ] as const)(
    "settles a pulled deletion that displaced an owner edit: %s",
    async (choix, attendue, tombstones, details) => {
      const { stockee } = await conflitPaquet();
      await supprimerFiches(TABLE, ["c-1"], "collab");
      const conflit: ConflitSynchronisation = {
        table: TABLE,
        id: "c-1",
        local: stockee,
        distant: { id: "c-1", version_enregistrement: 3 },
        source: "local",
        origine: "x",
        cote_stocke: "distant",
      };
      await ajouterConflitsEnAttente([conflit]);
      expect(await creerResolveurLocal("gerant").resoudre(conflit, choix)).toMatchObject({
        ok: true,
        message: expect.stringContaining("Conflit résolu sur c-1"),
      });
      const ecrite = await base.tableModule(TABLE).get("c-1");
      if (attendue) expect(ecrite).toMatchObject(attendue);
      else expect(ecrite).toBeUndefined();
      const liste = await lireTombstones();
      expect(liste.ok && liste.tombstones.filter((t) => t.id === "c-1")).toHaveLength(tombstones);
      expect(await derniereEntree()).toMatchObject({ cible: "clients_equipe:c-1", details });
      expect(await enAttente()).toEqual([]);
      expect(await verifierJournal()).toMatchObject({ ok: true, intact: true });
    },
  );

  it("drops the conflict without writing when the record was deleted meanwhile", async () => {
    const { conflit } = await conflitPaquet();
    await supprimerFiches(TABLE, ["c-1"], "gerant");
    const resultat = await creerResolveurLocal("gerant").resoudre(conflit, "distant");
    expect(resultat).toMatchObject({
      ok: true,
      message: expect.stringContaining("supprimée entre-temps"),
    });
    expect(await base.tableModule(TABLE).get("c-1")).toBeUndefined();
    expect(await enAttente()).toEqual([]);
  });
});
