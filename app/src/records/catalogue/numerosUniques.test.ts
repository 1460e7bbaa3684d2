import { describe, expect, it } from "vitest";
import { trouverModule } from "./catalogue";
import {
  avertissementNumeroEnDouble,
  numeroLibre,
  numerosPris,
  numeroteurLibre,
  valeurAutomatique,
} from "./numerosUniques";

const chantiers = trouverModule("module1")!;

const serie = (debut: number, fin: number) =>
  Array.from(
    { length: fin - debut + 1 },
    (_, i) => `CHA-2026-${String(debut + i).padStart(4, "0")}`,
  );

describe("numéro proposé jamais déjà pris", () => {
  it.each([
    ["libre : gardé tel quel", "CHA-2026-0412", [], "CHA-2026-0412"],
    ["pris : le suivant", "CHA-2026-0412", ["CHA-2026-0412"], "CHA-2026-0413"],
    ["casse et espaces ignorés", "CHA-2026-0412", [" cha-2026-0412 "], "CHA-2026-0413"],
    [
      "plusieurs pris de suite",
      "CAI-2026-0007",
      serie(7, 9).map((n) => n.replace("CHA", "CAI")),
      "CAI-2026-0010",
    ],
    ["9999 pris : on repart à 0000", "CHA-2026-9999", ["CHA-2026-9999"], "CHA-2026-0000"],
    ["dix mille pris : un cinquième chiffre", "CHA-2026-0000", serie(0, 9999), "CHA-2026-10000"],
    ["forme inconnue prise : suffixe", "ANCIEN-7", ["ANCIEN-7"], "ANCIEN-7-2"],
  ])("%s", (_cas, propose, pris, attendu) => {
    const cles = new Set(pris.map((n) => n.trim().toUpperCase()));
    expect(numeroLibre(propose, cles)).toBe(attendu);
  });

  it("la valeur automatique du numéro évite les numéros de la table, garde sa forme", () => {
    const champ = chantiers.champs.find((c) => c.cle === "numero_chantier")!;
    const fiches = serie(0, 9999).map((numero) => ({ numero_chantier: numero }));
    const pris = numerosPris(chantiers, fiches.slice(0, 9970));
    for (let i = 0; i < 20; i += 1) {
      const numero = valeurAutomatique(chantiers, champ, pris);
      expect(numero).toMatch(/^CHA-\d{4}-\d{4}$/);
      expect(pris.has(numero)).toBe(false);
      pris.add(numero);
    }
  });
});

describe("numéros de tout un import", () => {
  it("donne des numéros tous différents, jamais ceux de la table, au-delà de dix mille", () => {
    // As an import's clock gives them: a new millisecond every 20 lines, from 9990.
    const proposes = Array.from(
      { length: 12000 },
      (_, i) => `CHA-2026-${String((9990 + Math.floor(i / 20)) % 10000).padStart(4, "0")}`,
    );
    const table = ["CHA-2026-9991", "CHA-2026-0005", "ANCIEN-7"];
    const pris = new Set(table.map((n) => n.toUpperCase()));
    const numeroter = numeroteurLibre(pris);
    const donnes = [...proposes.map(numeroter), numeroter("ANCIEN-7"), numeroter("ANCIEN-7")];
    expect(new Set(donnes).size).toBe(donnes.length);
    expect(donnes.filter((n) => table.includes(n))).toEqual([]);
    expect(donnes.slice(0, 3)).toEqual(["CHA-2026-9990", "CHA-2026-9992", "CHA-2026-9993"]);
    expect(donnes.filter((n) => /^CHA-2026-\d{5}$/.test(n))).toHaveLength(12000 - 9998);
    expect(donnes.slice(-2)).toEqual(["ANCIEN-7-2", "ANCIEN-7-3"]);
  });
});

describe("avertissement de numéro en double", () => {
  const fiches = [
    { id: "a", numero_chantier: "CHA-2026-0001" },
    { id: "b", numero_chantier: "CHA-2026-0002" },
  ];
  it.each([
    ["numéro d'une autre fiche", "cha-2026-0002 ", "a", true],
    ["numéro d'une autre fiche, nouvelle fiche", "CHA-2026-0001", null, true],
    ["son propre numéro en modification", "CHA-2026-0001", "a", false],
    ["numéro libre", "CHA-2026-0003", null, false],
    ["champ vide", "", null, false],
  ])("%s", (_cas, saisi, idCourant, averti) => {
    const texte = avertissementNumeroEnDouble(chantiers, saisi, fiches, idCourant);
    if (averti) expect(texte).toMatch(/^Attention : le numéro .* est déjà celui d'une autre fiche/);
    else expect(texte).toBe("");
  });
});
