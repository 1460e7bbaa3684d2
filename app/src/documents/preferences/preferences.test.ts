import { afterEach, describe, expect, it, vi } from "vitest";
import {
  alignementEffectif,
  alignementParDefaut,
  alignerColonne,
  CLE_ALIGNEMENT,
  CLE_LIGNE_ENTETE,
  memoriserProfilAlignement,
  nombreReglagesAlignement,
  normaliserProfilAlignement,
  profilAlignementModule,
  profilAlignementVide,
  reinitialiserProfilAlignement,
} from "./alignement";
import { geometriePage } from "./geometrie";
import {
  CLE_ORIENTATION,
  lirePreferencesOrientation,
  memoriserOrientation,
  orientationPour,
  orientationRecommandee,
  retablirOrientations,
} from "./orientation";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("orientation preferences", () => {
  it.each([
    [
      undefined,
      {
        fiche: "portrait",
        liste: "landscape",
        vierge: "landscape",
        contrat: "portrait",
        derniere: "portrait",
      },
    ],
    [
      "pas du json",
      {
        fiche: "portrait",
        liste: "landscape",
        vierge: "landscape",
        contrat: "portrait",
        derniere: "portrait",
      },
    ],
    [
      JSON.stringify({ fiche: "landscape", liste: "paysage", vierge: "portrait", derniere: 3 }),
      {
        fiche: "landscape",
        liste: "landscape",
        vierge: "portrait",
        contrat: "portrait",
        derniere: "portrait",
      },
    ],
    [
      "[]",
      {
        fiche: "portrait",
        liste: "landscape",
        vierge: "landscape",
        contrat: "portrait",
        derniere: "portrait",
      },
    ],
  ])("stored %s reads as %j", (stocke, attendu) => {
    if (stocke !== undefined) localStorage.setItem(CLE_ORIENTATION, stocke);
    expect(lirePreferencesOrientation()).toEqual(attendu);
  });

  it("remembers a kind together with the last choice, and resets to the recommendations", () => {
    memoriserOrientation("fiche", "landscape");
    expect(JSON.parse(localStorage.getItem(CLE_ORIENTATION) ?? "{}")).toMatchObject({
      fiche: "landscape",
      derniere: "landscape",
    });
    expect(orientationPour("fiche")).toBe("landscape");
    memoriserOrientation("liste", "portrait");
    expect(lirePreferencesOrientation()).toMatchObject({
      fiche: "landscape",
      liste: "portrait",
      derniere: "portrait",
    });
    expect(retablirOrientations()).toMatchObject({
      fiche: "portrait",
      liste: "landscape",
      vierge: "landscape",
    });
    expect(localStorage.getItem(CLE_ORIENTATION)).toBeNull();
  });

  it("keeps working when storage fails", () => {
    vi.spyOn(localStorage, "getItem").mockImplementation(() => {
      throw new Error("interdit");
    });
    vi.spyOn(localStorage, "setItem").mockImplementation(() => {
      throw new Error("plein");
    });
    expect(memoriserOrientation("vierge", "portrait").vierge).toBe("portrait");
    expect(orientationPour("vierge")).toBe("landscape");
    expect(profilAlignementModule("module1")).toEqual(profilAlignementVide());
  });

  it("recommends landscape for lists and blank forms only, and gives each orientation its geometry", () => {
    expect(["liste", "vierge", "fiche", "contrat", "autre"].map(orientationRecommandee)).toEqual([
      "landscape",
      "landscape",
      "portrait",
      "portrait",
      "portrait",
    ]);
    expect(geometriePage("landscape")).toMatchObject({
      largeurUtilePt: 786,
      maxColonnes: 9,
      maxChampsVierge: 8,
      taillePolicePt: 8.5,
      margeCssMm: 10,
    });
    expect(geometriePage("paysage")).toMatchObject({
      largeurUtilePt: 539,
      maxColonnes: 6,
      maxChampsVierge: 5,
      taillePolicePt: 9,
      margeCssMm: 12,
    });
  });
});

describe("alignment profiles", () => {
  it.each([
    ["prix_unitaire", "montant", "right"],
    ["montant_total", "calcule", "right"],
    ["marge_unitaire", "calcule", "left"],
    ["date_devis", "date", "center"],
    ["numero_chantier", "texte", "center"],
    ["statut", "statut", "center"],
    ["nom_client", "texte", "left"],
    ["quantite", "entier", "right"],
    ["frais_transport", "texte", "right"],
    ["id", "texte", "center"],
    ["identite", "texte", "left"],
    ["etat_stock", "select", "center"],
  ])("%s of type %s defaults to %s", (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });

  it("normalises stored profiles, dropping invalid members and empty entries", () => {
    expect(
      normaliserProfilAlignement({
        densiteGlobale: "large",
        colonnes: { a: { h: "middle" }, b: { h: "right", v: "haut", pad: "confort" } },
        cellules: { "x::a": { v: "top" }, "x::b": "droite" },
      }),
    ).toEqual({
      densiteGlobale: "normal",
      colonnes: { b: { h: "right", pad: "confort" } },
      cellules: { "x::a": { v: "top" } },
    });
    expect(normaliserProfilAlignement(null)).toEqual(profilAlignementVide());
    localStorage.setItem(CLE_ALIGNEMENT, "{cassé");
    expect(profilAlignementModule("module1")).toEqual(profilAlignementVide());
  });

  it("applies a column entry to header and cells unless they have their own h", () => {
    let profil = alignerColonne(profilAlignementVide(), "nom_client", { h: "right" });
    profil = normaliserProfilAlignement({
      ...profil,
      cellules: {
        "r1::nom_client": { h: "center" },
        [`${CLE_LIGNE_ENTETE}::nom_client`]: { v: "bottom" },
      },
    });
    expect(alignementEffectif(profil, "r1", "nom_client", "texte")).toEqual({
      h: "center",
      v: "middle",
      pad: "normal",
    });
    expect(alignementEffectif(profil, "r2", "nom_client", "texte")).toEqual({
      h: "right",
      v: "middle",
      pad: "normal",
    });
    expect(alignementEffectif(profil, CLE_LIGNE_ENTETE, "nom_client", "texte")).toEqual({
      h: "right",
      v: "bottom",
      pad: "normal",
    });
    expect(
      alignementEffectif({ ...profil, densiteGlobale: "compact" }, "r2", "date_devis", "date"),
    ).toEqual({
      h: "center",
      v: "middle",
      pad: "compact",
    });
  });

  it("counts settings and stores profiles per module", () => {
    const profil = memoriserProfilAlignement("module2", {
      densiteGlobale: "confort",
      colonnes: { a: { h: "left" } },
      cellules: { "x::a": { pad: "compact" }, "y::a": {} },
    });
    expect(nombreReglagesAlignement(profil)).toBe(3);
    memoriserProfilAlignement("module1", { colonnes: { b: { v: "top" } } });
    expect(profilAlignementModule("module2")).toEqual(profil);
    expect(nombreReglagesAlignement(reinitialiserProfilAlignement("module2"))).toBe(0);
    expect(profilAlignementModule("module1").colonnes).toEqual({ b: { v: "top" } });
  });
});
