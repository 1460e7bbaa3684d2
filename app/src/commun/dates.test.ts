import { afterEach, describe, expect, it } from "vitest";
import { dateDuJour, remplacerHorloge } from "./horloge";
import {
  cleTriDate,
  isoVersJjMmAaaa,
  masquerDateSaisie,
  segmentDateAuCurseur,
  validerDateProgressive,
  validerDateStricte,
} from "./dates";

const FORMAT = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
const MOIS = "Le mois doit être compris entre 01 et 12.";
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const JOUR = "Le jour doit être compris entre 01 et 31.";
const OBLIGATOIRE = "La date est obligatoire (format JJ/MM/AAAA).";
const inexistante = (t: string) => `La date ${t} n'existe pas dans le calendrier.`;

describe("validerDateStricte", () => {
  it.each([
    ["29/02/2024", { valide: true, iso: "2024-02-29" }],
    ["29/02/2000", { valide: true, iso: "2000-02-29" }],
    ["  20/11/2026 ", { valide: true, iso: "2026-11-20" }],
    ["01/01/1900", { valide: true, iso: "1900-01-01" }],
    ["31/12/2100", { valide: true, iso: "2100-12-31" }],
    ["15/06/1905", { valide: true, iso: "1905-06-15" }],
    ["29/02/2025", { valide: false, erreur: inexistante("29/02/2025") }],
    ["29/02/1900", { valide: false, erreur: inexistante("29/02/1900") }],
    ["31/04/2026", { valide: false, erreur: inexistante("31/04/2026") }],
    [" 00/05/2026", { valide: false, erreur: inexistante("00/05/2026") }],
    ["15/13/2026", { valide: false, erreur: MOIS }],
    ["31/00/2026", { valide: false, erreur: MOIS }],
    ["15/06/1899", { valide: false, erreur: ANNEE }],
    ["15/06/2101", { valide: false, erreur: ANNEE }],
    ["99/13/1800", { valide: false, erreur: MOIS }],
    ["2026-11-20", { valide: false, erreur: FORMAT }],
    ["1/11/2026", { valide: false, erreur: FORMAT }],
    ["20-11-2026", { valide: false, erreur: FORMAT }],
    ["", { valide: false, erreur: FORMAT }],
  ])("%j", (texte, attendu) => {
    expect(validerDateStricte(texte)).toEqual(attendu);
  });
});

describe("validerDateProgressive", () => {
  it.each([
    ["", true, { valide: false, erreur: OBLIGATOIRE }],
    ["   ", true, { valide: false, erreur: OBLIGATOIRE }],
    ["", false, { valide: true }],
    ["3", true, { valide: true }],
    ["32", true, { valide: false, erreur: JOUR }],
    ["00", false, { valide: false, erreur: JOUR }],
    ["15/13", true, { valide: false, erreur: MOIS }],
    ["15/0", true, { valide: true }],
    ["20/11/20", true, { valide: true }],
    ["20/11/2026", true, { valide: true }],
    ["29/02/2025", true, { valide: false, erreur: inexistante("29/02/2025") }],
    ["15/06/1899", false, { valide: false, erreur: ANNEE }],
    ["15/06/2080", false, { valide: true }],
  ])("%j (obligatoire %s)", (texte, obligatoire, attendu) => {
    const resultat = validerDateProgressive(texte, obligatoire);
    expect(resultat).toEqual(attendu);
    expect(resultat.iso).toBeUndefined();
  });
});

describe("masquerDateSaisie", () => {
  it.each([
    ["2", "2"],
    ["20", "20"],
    ["201", "20/1"],
    ["2011", "20/11"],
    ["20112", "20/11/2"],
    ["20112026", "20/11/2026"],
    ["201120269", "20/11/2026"],
    ["20/11/2026", "20/11/2026"],
    ["20//11", "20/11"],
    ["20/", "20"],
    ["2a0b", "20"],
    ["2026-11-20", "20/11/2026"],
    [" 2026-11-20T10:00:00Z", "20/11/2026"],
    ["", ""],
  ])("%j → %j", (texte, attendu) => {
    expect(masquerDateSaisie(texte)).toBe(attendu);
  });

  it("puts slashes back while the user types digit by digit", () => {
    let valeur = "";
    for (const chiffre of "20112026") valeur = masquerDateSaisie(valeur + chiffre);
    expect(valeur).toBe("20/11/2026");
  });
});

describe("isoVersJjMmAaaa and segmentDateAuCurseur", () => {
  it.each([
    ["2026-11-20", "20/11/2026"],
    [" 2024-02-29 ", "29/02/2024"],
    ["2026-1-20", "2026-1-20"],
    ["20/11/2026", "20/11/2026"],
  ])("isoVersJjMmAaaa(%j) → %j", (texte, attendu) => {
    expect(isoVersJjMmAaaa(texte)).toBe(attendu);
  });

  it.each([
    [0, [0, 2]],
    [2, [0, 2]],
    [3, [3, 5]],
    [5, [3, 5]],
    [6, [6, 10]],
    [10, [6, 10]],
  ])("segment at caret %i", (position, attendu) => {
    expect(segmentDateAuCurseur(position)).toEqual(attendu);
  });
});

describe("dateDuJour", () => {
  let remettre: (() => void) | undefined;
  afterEach(() => remettre?.());

  it("writes the local date with two-digit day and month", () => {
    remettre = remplacerHorloge(() => new Date(2026, 0, 5, 23, 59).getTime());
    expect(dateDuJour()).toBe("05/01/2026");
  });
});

describe("cleTriDate", () => {
  it.each([
    ["20/11/2026", "2026-11-20"],
    [" 01/02/1999 ", "1999-02-01"],
    ["2026-11-20", undefined],
    ["20/11/26", undefined],
    ["", undefined],
  ])("%j → %j", (texte, attendu) => {
    expect(cleTriDate(texte)).toBe(attendu);
  });
});
