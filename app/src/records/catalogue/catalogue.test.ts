import { afterEach, describe, expect, it } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import {
  appliquerCalculs,
  CatalogueModules,
  estAffichageMontant,
  lireNombre,
  trouverModule,
} from "./index";
import type { DefinitionModule, TypeChamp, ValeursFiche } from "./index";

const module = (id: string): DefinitionModule => {
  const trouve = trouverModule(id);
  if (!trouve) throw new Error(`module ${id} absent`);
  return trouve;
};
const indicateur = (id: string, libelle: string, fiches: ValeursFiche[]): number => {
  const ind = module(id).indicateurs.find((i) => i.libelle === libelle);
  if (!ind) throw new Error(`indicateur ${libelle} absent`);
  return ind.formule(fiches);
};
const exemplesCalcules = (id: string): ValeursFiche[] =>
  module(id).exemples.map((e) => appliquerCalculs(module(id), e));

let restaurer: (() => void) | undefined;
afterEach(() => restaurer?.());

describe("catalogue des modules", () => {
  it("keeps the structural rules every screen relies on", () => {
    expect(CatalogueModules.map((m) => `${m.id}:${m.table}`)).toEqual([
      "module1:chantiers_peinture",
      "module2:baremes_peinture",
      "module3:stocks_peintures",
      "module4:clients_equipe",
      "module5:caisse_peinture",
    ]);
    for (const m of CatalogueModules) {
      const cles = m.champs.map((c) => c.cle);
      expect(new Set(cles).size, m.id).toBe(cles.length);
      expect(
        m.champs.filter((c) => c.type === "statut").map((c) => c.cle),
        m.id,
      ).toEqual(["statut"]);
      expect(m.champs[m.champs.length - 1], m.id).toMatchObject({
        cle: "observations",
        type: "textarea",
      });
      expect(m.colonnes, m.id).toHaveLength(6);
      for (const col of [...m.colonnes, m.triDefaut.colonne])
        expect(cles, `${m.id} ${col}`).toContain(col);
      for (const c of m.champs) {
        if (c.type === "select" || c.type === "statut")
          expect(c.options?.length, `${m.id} ${c.cle}`).toBeGreaterThan(0);
        expect(c.type === "calcule", `${m.id} ${c.cle}`).toBe(typeof c.calcule === "function");
      }
      expect(m.exemples, m.id).toHaveLength(3);
      for (const ex of m.exemples) {
        for (const c of m.champs) {
          if (c.type === "calcule") expect(ex, `${m.id} ${c.cle}`).not.toHaveProperty(c.cle);
          else expect(ex, `${m.id} ${c.cle}`).toHaveProperty(c.cle);
          if (c.options) expect(c.options, `${m.id} ${c.cle}`).toContain(ex[c.cle]);
        }
      }
      expect(m.documents[0]).toMatchObject({ format: "A4", signable: true });
    }
  });

  it.each([
    [
      "module1",
      { quantite: 240, prix_unitaire: 2200, montant_verse: 300000 },
      { montant_total: 528000, reste_a_payer: 228000 },
    ],
    [
      "module1",
      { quantite: 240, prix_unitaire: 2200, montant_verse: 600000 },
      { montant_total: 528000, reste_a_payer: 0 },
    ],
    ["module1", { quantite: "", prix_unitaire: "abc" }, { montant_total: 0, reste_a_payer: 0 }],
    [
      "module1",
      { quantite: "12", prix_unitaire: " 1000 ", montant_verse: null },
      { montant_total: 12000, reste_a_payer: 12000 },
    ],
    ["module2", { cout_revient: 3000, prix_unitaire: 2200 }, { marge_unitaire: 0 }],
    ["module2", { cout_revient: 1250, prix_unitaire: 2200 }, { marge_unitaire: 950 }],
    ["module3", { stock_actuel: 9, prix_unitaire: 32000 }, { valeur_stock: 288000 }],
    ["module3", { stock_actuel: -2, prix_unitaire: 100 }, { valeur_stock: 0 }],
  ])("computes %s fields from %o", (id, valeurs, attendu) => {
    expect(appliquerCalculs(module(id), valeurs)).toMatchObject(attendu);
  });

  it("gives the key figures of the example records", () => {
    const m1 = exemplesCalcules("module1");
    expect(m1.map((f) => [f.montant_total, f.reste_a_payer])).toEqual([
      [528000, 228000],
      [1064000, 464000],
      [275000, 0],
    ]);
    expect(indicateur("module1", "Total total chantier", m1)).toBe(1867000);
    expect(indicateur("module1", "Reste à recouvrer", m1)).toBe(692000);
    expect(indicateur("module1", "Devis & Chantiers (Devis validé / Préparation murs)", m1)).toBe(
      0,
    );
    expect(indicateur("module1", "Total devis & chantiers", m1)).toBe(3);
    expect(exemplesCalcules("module2").map((f) => f.marge_unitaire)).toEqual([950, 1150, 2300]);
    expect(indicateur("module3", "Valeur totale du stock", exemplesCalcules("module3"))).toBe(
      614000,
    );
    expect(indicateur("module5", "Total entrée caisse", exemplesCalcules("module5"))).toBe(575000);
    expect(indicateur("module5", "Caisse & Résultat (Validé)", exemplesCalcules("module5"))).toBe(
      3,
    );
  });

  it("leaves cancelled records out of sums but counts them", () => {
    const fiches = [
      { statut: "Validé", montant_entree: 1000 },
      { statut: "Annulée", montant_entree: 5000 },
      { statut: "annulée", montant_entree: 7 },
      { statut: "Validé", montant_entree: "" },
    ];
    expect(indicateur("module5", "Total entrée caisse", fiches)).toBe(1007);
    expect(indicateur("module5", "Total caisse & résultat", fiches)).toBe(4);
  });

  it("proposes automatic numbers and today's date from the clock", () => {
    const ms = new Date(2026, 10, 5, 9, 30).getTime();
    restaurer = remplacerHorloge(() => ms);
    const champ = (id: string, cle: string) =>
      module(id)
        .champs.find((c) => c.cle === cle)
        ?.auto?.();
    const quatre = String(ms % 10000).padStart(4, "0");
    expect(champ("module1", "numero_chantier")).toBe(`CHA-2026-${quatre}`);
    expect(champ("module2", "code_prestation")).toBe(`BAR-2026-${quatre}`);
    expect(champ("module3", "code_produit")).toBe(`PRD-2026-${quatre}`);
    expect(champ("module4", "code_contact")).toBe(`CLI-2026-${quatre}`);
    expect(champ("module5", "numero_piece")).toBe(`CAI-2026-${quatre}`);
    expect(champ("module1", "date_devis")).toBe("05/11/2026");
    expect(champ("module5", "date_operation")).toBe("05/11/2026");
    restaurer();
    restaurer = remplacerHorloge(() => 1_700_000_000_042);
    expect(champ("module1", "numero_chantier")).toMatch(/^CHA-\d{4}-0042$/);
  });

  it.each([
    [12, 12],
    ["  34 ", 34],
    ["", 0],
    ["1 000", 0],
    [undefined, 0],
    [Number.NaN, 0],
    [true, 0],
  ])("reads %o as the number %d", (valeur, attendu) => {
    expect(lireNombre(valeur)).toBe(attendu);
  });
});

describe("estAffichageMontant", () => {
  it.each<[string, TypeChamp, boolean]>([
    ["prix_unitaire", "montant", true],
    ["montant_total", "calcule", true],
    ["reste_a_payer", "calcule", true],
    ["valeur_stock", "calcule", true],
    ["cout_total", "calcule", true],
    ["recette_jour", "calcule", true],
    ["marge_unitaire", "calcule", false],
    ["montant_total", "entier", false],
    ["quantite", "entier", false],
    ["total_notes", "texte", false],
  ])("%s (%s) → %s", (cle, type, attendu) => {
    expect(estAffichageMontant(cle, type)).toBe(attendu);
  });
});
