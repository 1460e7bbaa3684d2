import { describe, expect, it } from "vitest";
import { trouverModule } from "../../records/catalogue";
import type { DefinitionModule } from "../../records/catalogue/types";
import {
  alignerCellule,
  alignerColonne,
  CLE_LIGNE_ENTETE,
  profilAlignementVide,
} from "../../documents/preferences/alignement";
import {
  colonnesDocumentListe,
  construireDemandeFiche,
  construireDemandeFicheVierge,
  construireDemandeListe,
} from "./demandesModule";

const module1 = trouverModule("module1") as DefinitionModule;
const NBSP = "\u00a0";

const fiche = (
  id: string,
  numero: string | undefined,
  montant: unknown,
  autres: Record<string, unknown> = {},
) => ({
  id,
  numero_chantier: numero,
  nom_client: "Client <b>",
  montant_total: montant,
  ...autres,
});

function liste(
  fiches: Record<string, unknown>[],
  orientation: "portrait" | "landscape" = "portrait",
  profil = profilAlignementVide(),
) {
  return construireDemandeListe({
    module: module1,
    fiches,
    titre: `État — ${module1.nom}`,
    orientation,
    structure: { nomOrganisme: "Peintures" },
    devise: "FCFA",
    profil,
    dateDocument: "14/12/2026",
  });
}

describe("list request", () => {
  it("takes 6 list columns in portrait and tops up to 9 in landscape without textareas", () => {
    expect(colonnesDocumentListe(module1, "portrait")).toEqual(module1.colonnes.slice(0, 6));
    const paysage = colonnesDocumentListe(module1, "landscape");
    expect(paysage).toHaveLength(9);
    expect(paysage.slice(0, 6)).toEqual(module1.colonnes.slice(0, 6));
    expect(paysage).not.toContain("observations");
    expect(new Set(paysage).size).toBe(9);
  });

  it("formats amounts, totals several records and has no reference", () => {
    const d = liste([
      fiche("a", "CHA-1", 1500),
      fiche("b", "CHA-2", "2500"),
      fiche("c", "CHA-3", "n/a"),
    ]);
    const c = d.entetes.indexOf("Total chantier");
    expect(c).toBeGreaterThan(0);
    expect(d.lignes.map((l) => l[c])).toEqual([`1${NBSP}500 FCFA`, `2${NBSP}500 FCFA`, "0 FCFA"]);
    expect(d.ligneTotaux?.[0]).toBe("TOTAL (3)");
    expect(d.ligneTotaux?.[c]).toBe(`4${NBSP}000 FCFA`);
    expect(d.ligneTotaux?.filter((t) => t === "")).toHaveLength(d.entetes.length - 2);
    expect(d.reference).toBeUndefined();
    expect(d.signable).toBe(true);
  });

  it("gives one record no totals row and its first column (or id start) as reference", () => {
    expect(liste([fiche("a", "CHA-9", 10)])).toMatchObject({
      ligneTotaux: undefined,
      reference: "CHA-9",
    });
    expect(liste([fiche("0123456789ab", undefined, 10)]).reference).toBe("01234567");
  });

  it("applies the module profile to headers, cells and density", () => {
    let profil = alignerColonne(profilAlignementVide(), "nom_client", { h: "right" });
    profil = alignerCellule(profil, "b", "nom_client", { h: "center", v: "top" });
    profil = alignerCellule(profil, CLE_LIGNE_ENTETE, "nom_client", { h: "left" });
    profil = { ...profil, densiteGlobale: "compact" };
    const d = liste([fiche("a", "1", 1), fiche("b", "2", 2)], "portrait", profil);
    const c = d.entetes.indexOf("Client / Propriétaire");
    expect(d.alignementsEntetes?.[c].h).toBe("left");
    expect(d.alignements?.[c]).toBe("left");
    expect(d.alignementsCellules?.map((ligne) => ligne[c])).toEqual([
      { h: "right", v: "middle", pad: "compact" },
      { h: "center", v: "top", pad: "compact" },
    ]);
    expect(d.alignements?.[d.entetes.indexOf("Total chantier")]).toBe("right");
    expect(d.densiteTableau).toBe("compact");
  });

  it("has no totals row without amount columns", () => {
    const sansMontant: DefinitionModule = {
      ...module1,
      colonnes: ["numero_chantier", "nom_client"],
    };
    const d = construireDemandeListe({
      module: sansMontant,
      fiches: [fiche("a", "1", 1), fiche("b", "2", 2)],
      titre: "x",
      orientation: "portrait",
      structure: {},
      devise: "FCFA",
      profil: profilAlignementVide(),
      dateDocument: "14/12/2026",
    });
    expect(d.ligneTotaux).toBeUndefined();
  });

  it("leaves amounts per unit empty in the totals row, and drops a row with nothing to add", () => {
    // Landscape tops module 1 up with its price per m²: 2 200 + 2 800 is no price.
    const paysage = liste(
      [
        fiche("a", "1", 528000, { prix_unitaire: 2200 }),
        fiche("b", "2", 1064000, { prix_unitaire: 2800 }),
      ],
      "landscape",
    );
    expect(paysage.ligneTotaux?.[paysage.entetes.indexOf("Prix au m²")]).toBe("");
    expect(paysage.ligneTotaux?.[paysage.entetes.indexOf("Total chantier")]).toBe(
      `1${NBSP}592${NBSP}000 FCFA`,
    );
    // Module 2's amount columns are all per m²: no totals row at all.
    const module2 = trouverModule("module2") as DefinitionModule;
    const baremes = construireDemandeListe({
      module: module2,
      fiches: [
        { id: "a", code_prestation: "B-1", cout_revient: 1250, prix_unitaire: 2200 },
        { id: "b", code_prestation: "B-2", cout_revient: 1500, prix_unitaire: 2600 },
      ],
      titre: "x",
      orientation: "portrait",
      structure: {},
      devise: "FCFA",
      profil: profilAlignementVide(),
      dateDocument: "14/12/2026",
    });
    expect(baremes.ligneTotaux).toBeUndefined();
  });

  it("writes TOTAL (n) rather than a sum when the first column is an amount", () => {
    const d = construireDemandeListe({
      module: { ...module1, colonnes: ["montant_total", "nom_client"] },
      fiches: [fiche("a", "1", 100), fiche("b", "2", 200)],
      titre: "x",
      orientation: "portrait",
      structure: {},
      devise: "FCFA",
      profil: profilAlignementVide(),
      dateDocument: "14/12/2026",
    });
    expect(d.ligneTotaux).toEqual(["TOTAL (2)", ""]);
  });
});

describe("record sheet request", () => {
  const quinzeChamps: DefinitionModule = {
    ...module1,
    colonnes: ["c0"],
    champs: Array.from({ length: 15 }, (_, i) => ({
      cle: `c${i}`,
      libelle: `Champ ${i}`,
      type: "texte" as const,
    })),
  };

  it("lays 15 fields out as 8 landscape rows, the last with an empty right pair", () => {
    const d = construireDemandeFiche({
      module: quinzeChamps,
      fiche: { id: "x", c0: "A", c1: "   " },
      orientation: "landscape",
      structure: {},
      devise: "FCFA",
      dateDocument: "14/12/2026",
    });
    expect(d.entetes).toEqual(["Rubrique", "Information", "Rubrique", "Information"]);
    expect(d.largeursColonnes).toEqual(["19%", "31%", "19%", "31%"]);
    expect(d.lignes).toHaveLength(8);
    expect(d.lignes[0]).toEqual(["Champ 0", "A", "Champ 8", "—"]);
    expect(d.lignes[1][1]).toBe("—");
    expect(d.lignes[7]).toEqual(["Champ 7", "—", "", ""]);
    expect(d.reference).toBe("A");
  });

  it("lists every field in portrait with amounts formatted and the object as title", () => {
    const d = construireDemandeFiche({
      module: module1,
      fiche: { id: "abc", numero_chantier: "CHA-7", montant_total: 12000 },
      orientation: "portrait",
      structure: {},
      devise: "FCFA",
      dateDocument: "14/12/2026",
    });
    expect(d.titre).toBe(module1.objetCentral);
    expect(d.entetes).toEqual(["Rubrique", "Information enregistrée"]);
    expect(d.largeursColonnes).toEqual(["34%", "66%"]);
    expect(d.lignes).toHaveLength(module1.champs.length);
    expect(d.lignes).toContainEqual(["Total chantier", `12${NBSP}000 FCFA`]);
    expect(d.lignes).toContainEqual(["Avance reçue", "0 FCFA"]);
    expect(d).toMatchObject({ signable: true, densiteTableau: "normal" });
    expect(d.ligneTotaux).toBeUndefined();
  });
});

describe("blank form request", () => {
  it.each([
    ["portrait", 5, 25],
    ["landscape", 8, 16],
  ] as const)(
    "%s has %i field columns and %i numbered rows of 8.5 mm, no computed field, no signature",
    (o, champs, lignes) => {
      const d = construireDemandeFicheVierge(module1, {}, o, "14/12/2026");
      expect(d.entetes).toHaveLength(champs + 3);
      expect(d.entetes[0]).toBe("Repère");
      expect(d.entetes.slice(-2)).toEqual(["Reporté", "Réf. app"]);
      expect(d.entetes).not.toContain("Total chantier");
      expect(d.lignes).toHaveLength(lignes);
      expect(d.lignes[lignes - 1]).toEqual([String(lignes), ...Array(champs).fill(""), "[ ]", ""]);
      expect(d.signable).toBe(false);
      expect(d.hauteurLigneMinPt! / (72 / 25.4)).toBeCloseTo(8.5);
      expect(d.titre).toBe(`Fiche de saisie vierge — ${module1.nom}`);
    },
  );
});
