import { afterEach, describe, expect, it } from "vitest";
import { CatalogueModules } from "../catalogue";
import type { BaseLocale } from "./base";
import {
  enregistrerFiche,
  enregistrerFiches,
  lireFichesNatives,
  lireTablesModules,
  supprimerFiches,
  type FicheModule,
} from "./index";
import { nouvelleBaseDeTest } from "./testBase";

const ouvertes: BaseLocale[] = [];
afterEach(() => {
  for (const base of ouvertes.splice(0)) base.close();
});

const NOMS = CatalogueModules.map((m) => m.table);

/** The records as Dexie's own reads return them, table by table. */
async function lectureDexie(base: BaseLocale): Promise<Record<string, FicheModule[]>> {
  const lues: Record<string, FicheModule[]> = {};
  for (const nom of NOMS) lues[nom] = await base.tableModule(nom).toArray();
  return lues;
}

/** Real, training, example, deleted and odd records in every table but the last (left empty). */
async function remplir(base: BaseLocale): Promise<void> {
  for (const nom of NOMS.slice(0, -1)) {
    await enregistrerFiches(
      nom,
      Array.from({ length: 30 }, (_, i) => ({ id: `${nom}-${i}`, libelle: `Fiche ${i}` })),
      "u",
    );
    await enregistrerFiche(nom, { id: `${nom}-f`, libelle: "Formation" }, "u", true);
    await supprimerFiches(nom, [`${nom}-3`, `${nom}-7`], "u");
    // Flags the store never wrote itself (an old import, a damaged record), a stale
    // internal field, nested values and text outside Latin-1.
    await base.tableModule(nom).bulkPut([
      {
        id: `${nom}-e`,
        est_exemple: true,
        est_formation: false,
        version_enregistrement: 1,
      } as never,
      { id: `${nom}-t`, est_formation: "true", indice_formation: 1 } as never,
      { id: `${nom}-s`, note: "« é » €\n😀", liste: [1, { x: null }], vide: {} } as never,
      { id: `${nom}-n`, est_formation: true, indice_formation: 0, montant: 1.5 } as never,
    ]);
  }
}

describe("whole-store reads", () => {
  it("return exactly what Dexie's reads return, without the internal field", async () => {
    const base = await nouvelleBaseDeTest();
    ouvertes.push(base);
    await remplir(base);
    const attendu = await lectureDexie(base);
    expect(attendu[NOMS[0]]).toHaveLength(33);

    const lues = await lireTablesModules();
    expect(lues.ok && lues.tables).toEqual(attendu);
    for (const fiches of Object.values(lues.ok ? lues.tables : {}))
      for (const fiche of fiches) expect(fiche).not.toHaveProperty("indice_formation");

    // A filter keeps what it accepts, in the stored order, in one pass.
    const sansFormation = await base.transaction("r", [...NOMS.map((n) => base.table(n))], (tx) =>
      lireFichesNatives(tx, NOMS, (f) => f.est_formation !== true),
    );
    expect(sansFormation).toEqual(
      NOMS.map((nom) => attendu[nom].filter((f) => f.est_formation !== true)),
    );
    expect(sansFormation[0].map((f) => f.id)).not.toContain(`${NOMS[0]}-f`);
    expect(sansFormation[0].map((f) => f.id)).toContain(`${NOMS[0]}-t`);

    // Each table reaches `traiter` in order as it is read; a fault there fails the read.
    const tables = () => NOMS.map((n) => base.table(n));
    const ordre: string[] = [];
    const comptes = await base.transaction("r", tables(), (tx) =>
      lireFichesNatives(tx, NOMS, undefined, (fiches, i) => ordre.push(NOMS[i]) && fiches.length),
    );
    expect([ordre, comptes]).toEqual([NOMS, NOMS.map((nom) => attendu[nom].length)]);
    const enPanne = base.transaction("r", tables(), (tx) =>
      lireFichesNatives(tx, NOMS, undefined, () => {
        throw new Error("panne");
      }),
    );
    await expect(enPanne).rejects.toThrow("panne");
  });

  it("report a store failure with the store's message", async () => {
    const base = await nouvelleBaseDeTest();
    ouvertes.push(base);
    base.close();
    const lues = await lireTablesModules();
    expect(lues).toMatchObject({ ok: false });
    expect(lues.ok ? "" : lues.message).toMatch(/^Lecture des fiches/);
  });
});
