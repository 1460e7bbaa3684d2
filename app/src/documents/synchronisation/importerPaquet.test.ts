import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { verifierJournal } from "../../records/journal";
import {
  CLE_TOMBSTONES,
  enregistrerFiche,
  genererExemples,
  supprimerFiches,
  type BaseLocale,
} from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { lireConflitsEnAttente } from "./conflitsEnAttente";
import { lireContenuPaquet } from "./exporterPaquet";
import { importerPaquet } from "./importerPaquet";
import { morceauxPaquet } from "./paquet";

let base: BaseLocale;
let instant = Date.parse("2026-06-01T08:00:00.000Z");
let restaurerHorloge: () => void = () => {};
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  restaurerHorloge = remplacerHorloge(() => (instant += 1000));
});
afterEach(() => {
  restaurerHorloge();
  vi.restoreAllMocks();
});

/** The text of the package this device would export now. */
async function paquetDeCetAppareil(): Promise<string> {
  const r = await lireContenuPaquet();
  if (!r.ok) throw new Error(r.message);
  return [...morceauxPaquet(r.contenu)].join("");
}
const enregistrer = async (table: string, valeurs: Record<string, unknown>, formation = false) => {
  const r = await enregistrerFiche(table, valeurs, "gerant", formation);
  if (!r.ok) throw new Error(r.message);
  return r.fiche;
};
/** Moves the package to a fresh device. */
const autreAppareil = async () => {
  base = await nouvelleBaseDeTest();
};
const actions = async () =>
  (await base.journal.orderBy("horodatage").toArray()).map(
    (e) => `${e.action} ${e.cible} ${e.details}`,
  );
const contenuTables = async () => {
  const r = await lireContenuPaquet();
  if (!r.ok) throw new Error(r.message);
  return r.contenu.tables;
};

describe("importerPaquet", () => {
  it("adds everything on a fresh device, then applies edits and deletions from a later package", async () => {
    const a = await enregistrer("chantiers_peinture", { nom_client: "Awa" });
    const b = await enregistrer("caisse_peinture", { libelle_operation: "Acompte" });
    await enregistrer("caisse_peinture", { libelle_operation: "Formation" }, true);
    const premier = await paquetDeCetAppareil();
    expect(JSON.parse(premier).tables.caisse_peinture).toEqual([b]);

    await enregistrer("chantiers_peinture", { id: a.id, nom_client: "Awa Diop" });
    await supprimerFiches("caisse_peinture", [b.id], "gerant");
    const second = await paquetDeCetAppareil();

    await autreAppareil();
    expect(await importerPaquet(premier, "proprietaire")).toMatchObject({
      ok: true,
      message:
        "Synchronisation : 2 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
    });
    expect(await base.tableModule("caisse_peinture").toArray()).toEqual([b]);
    expect(await actions()).toEqual([]);

    expect(await importerPaquet(second, "proprietaire")).toMatchObject({
      message:
        "Synchronisation : 0 ajouté(s), 1 mis à jour, 1 supprimé(s), 0 conflit(s) à arbitrer.",
    });
    expect(await base.tableModule("chantiers_peinture").get(a.id)).toMatchObject({
      nom_client: "Awa Diop",
      version_enregistrement: 2,
    });
    expect(await base.tableModule("caisse_peinture").count()).toBe(0);
    expect(await actions()).toEqual(["SYNC_TOMBSTONES sync_locale nb=1"]);
    expect((await base.meta.get(CLE_TOMBSTONES))?.valeur).toMatchObject([
      { table: "caisse_peinture", id: b.id },
    ]);
    // The deleted record does not come back from the older package.
    expect(await importerPaquet(premier, "proprietaire")).toMatchObject({
      message:
        "Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
    });
    expect(await verifierJournal()).toMatchObject({ intact: true, total: 1 });
  });

  it("raises nothing when a device imports its own package, examples included", async () => {
    await genererExemples("gerant");
    await enregistrer("stocks_peintures", { designation: "Glycéro" });
    await supprimerFiches("stocks_peintures", ["ex-module3-1"], "gerant");
    const avant = await contenuTables();
    expect(await importerPaquet(await paquetDeCetAppareil(), "gerant")).toMatchObject({
      message:
        "Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
    });
    expect(await contenuTables()).toEqual(avant);
  });

  it("raises no conflict for examples generated on two devices", async () => {
    await genererExemples("gerant");
    const paquet = await paquetDeCetAppareil();
    await autreAppareil();
    await genererExemples("gerant");
    expect(await importerPaquet(paquet, "gerant")).toMatchObject({ ok: true, conflits: 0 });
  });

  it("puts parallel edits in the pending list, once per record", async () => {
    const a = await enregistrer("clients_equipe", { nom_complet: "Moussa" });
    const paquetInitial = await paquetDeCetAppareil();
    await enregistrer("clients_equipe", { id: a.id, nom_complet: "Moussa (A)" });
    const paquetA = await paquetDeCetAppareil();
    await autreAppareil();
    await importerPaquet(paquetInitial, "gerant");
    await enregistrer("clients_equipe", { id: a.id, nom_complet: "Moussa (B)" });
    for (let i = 0; i < 2; i += 1)
      expect(await importerPaquet(paquetA, "gerant")).toMatchObject({ conflits: 1 });
    expect(await lireConflitsEnAttente()).toMatchObject({
      ok: true,
      conflits: [
        {
          id: a.id,
          local: { nom_complet: "Moussa (B)" },
          distant: { nom_complet: "Moussa (A)" },
          source: "paquet",
        },
      ],
    });
    expect(await base.tableModule("clients_equipe").get(a.id)).toMatchObject({
      nom_complet: "Moussa (B)",
    });
  });

  it("keeps a local record changed after the received deletion", async () => {
    const a = await enregistrer("clients_equipe", { nom_complet: "Awa" });
    const paquetInitial = await paquetDeCetAppareil();
    await supprimerFiches("clients_equipe", [a.id], "gerant");
    const paquetSuppression = await paquetDeCetAppareil();
    await autreAppareil();
    await importerPaquet(paquetInitial, "gerant");
    await enregistrer("clients_equipe", { id: a.id, nom_complet: "Awa (modifiée après)" });
    expect(await importerPaquet(paquetSuppression, "gerant")).toMatchObject({ supprimes: 0 });
    expect(await base.tableModule("clients_equipe").get(a.id)).toMatchObject({
      nom_complet: "Awa (modifiée après)",
    });
    expect((await base.meta.get(CLE_TOMBSTONES))?.valeur ?? []).toEqual([]);
  });

  it("writes nothing when a record of the third table is bad", async () => {
    const existant = await enregistrer("chantiers_peinture", { nom_client: "Local" });
    const paquet = JSON.parse(await paquetDeCetAppareil());
    paquet.tables.chantiers_peinture = [
      { ...existant, version_enregistrement: 9, nom_client: "Reçu" },
    ];
    paquet.tables.baremes_peinture = [{ id: "b1", version_enregistrement: 1 }];
    paquet.tables.stocks_peintures = [
      { id: "s1", version_enregistrement: 1 },
      { version_enregistrement: 1 },
    ];
    paquet.tombstones = [
      {
        table: "chantiers_peinture",
        id: existant.id,
        deleted_at: "2030-01-01T00:00:00.000Z",
        deleted_by: "x",
      },
    ];
    const journalAvant = await actions();
    expect(await importerPaquet(JSON.stringify(paquet), "gerant")).toEqual({
      ok: false,
      message: "Fichier de synchronisation invalide.",
    });
    expect(await base.tableModule("chantiers_peinture").toArray()).toEqual([existant]);
    expect(await base.tableModule("baremes_peinture").count()).toBe(0);
    expect(await actions()).toEqual(journalAvant);
  });

  it("keeps nothing of an import whose write fails, and shows the store's message", async () => {
    const existant = await enregistrer("chantiers_peinture", { nom_client: "Local" });
    const paquet = JSON.parse(await paquetDeCetAppareil());
    paquet.tables.baremes_peinture = [{ id: "b1", version_enregistrement: 1 }];
    paquet.tombstones = [
      {
        table: "chantiers_peinture",
        id: existant.id,
        deleted_at: "2030-01-01T00:00:00.000Z",
        deleted_by: "x",
      },
    ];
    vi.spyOn(base.meta, "put").mockRejectedValue(new Error("disque"));
    const r = await importerPaquet(JSON.stringify(paquet), "gerant");
    expect(r).toEqual({
      ok: false,
      message:
        "Import du paquet de synchronisation impossible : la base locale a signalé une erreur. Aucune donnée n'a été modifiée.",
    });
    expect(await base.tableModule("chantiers_peinture").toArray()).toEqual([existant]);
    expect(await base.tableModule("baremes_peinture").count()).toBe(0);
    expect((await base.meta.get(CLE_TOMBSTONES))?.valeur ?? []).toEqual([]);
  });
});
