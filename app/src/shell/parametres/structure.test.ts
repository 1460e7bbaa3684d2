import { describe, expect, it } from "vitest";
import { TablePays, libellePays, paysParCode } from "./pays";
import { changementsImage, changerPays, lireStructure, paysDeStructure } from "./structure";

describe("table des pays", () => {
  it("contient les 13 pays dans l'ordre, la RDC en dernier avec le CDF", () => {
    expect(TablePays.map((p) => p.code)).toEqual([
      "CM",
      "CF",
      "CG",
      "GA",
      "TD",
      "BJ",
      "BF",
      "CI",
      "ML",
      "NE",
      "SN",
      "TG",
      "CD",
    ]);
    expect(paysParCode("CD")).toMatchObject({
      indicatif: "+243",
      devise: "CDF",
      deviseAffichee: "CDF",
    });
    expect(libellePays(paysParCode("CM"))).toBe("Cameroun (+237 — FCFA)");
  });

  it.each([["XX"], [""], [undefined], ["cg"]])(
    "un code inconnu (%s) donne la République du Congo",
    (code) => {
      expect(paysParCode(code).nom).toBe("République du Congo");
    },
  );
});

describe("lecture de la structure sur les valeurs par défaut", () => {
  it("rien de stocké donne les valeurs par défaut", () => {
    expect(lireStructure(undefined)).toEqual({
      nomOrganisme: "Mon Entreprise",
      niveaux: [],
      paysCode: "CG",
      devise: "FCFA",
      mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
      villeSignature: "Brazzaville",
      signataireTitre: "",
      signataireNom: "",
      signataireFonction: "Le Responsable",
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
      validiteDevisJours: 30,
      moyensPaiement: "",
    });
  });

  it.each([
    [45, 45],
    ["60", 60],
    [0, 30],
    [366, 30],
    [12.5, 30],
    ["trente", 30],
    [null, 30],
  ])("la validité des devis stockée %s se lit %s jours", (stockee, lue) => {
    expect(lireStructure({ validiteDevisJours: stockee }).validiteDevisJours).toBe(lue);
  });

  it("une clé absente prend sa valeur par défaut, les clés stockées sont gardées", () => {
    const lue = lireStructure({
      nomOrganisme: "Peinture Mbemba",
      paysCode: "ZZ",
      devise: "FCFA",
      afficherLogo: true,
      logoDataUrl: "data:image/png;base64,AAAA",
      niveaux: ["Agrément 12", 4],
      nomOrganismeCourt: "PM",
    });
    expect(lue.apposerCachet).toBe(false);
    expect(lue.villeSignature).toBe("Brazzaville");
    expect(lue.nomOrganisme).toBe("Peinture Mbemba");
    expect(lue.afficherLogo).toBe(true);
    expect(lue.logoDataUrl).toBe("data:image/png;base64,AAAA");
    expect(lue.niveaux).toEqual(["Agrément 12"]);
    expect((lue as unknown as Record<string, unknown>).nomOrganismeCourt).toBe("PM");
    // The code is kept as stored, but any look-up of the row falls back to the Congo.
    expect(lue.paysCode).toBe("ZZ");
    expect(paysDeStructure(lue).nom).toBe("République du Congo");
  });

  it.each([
    [{ devise: null }, "devise", "FCFA"],
    [{ apposerCachet: "oui" }, "apposerCachet", false],
    [{ nomOrganisme: 12 }, "nomOrganisme", "Mon Entreprise"],
    [{ niveaux: "ligne" }, "niveaux", []],
  ])("une valeur du mauvais type (%j) prend la valeur par défaut", (stockee, cle, attendu) => {
    expect((lireStructure(stockee) as unknown as Record<string, unknown>)[cle]).toEqual(attendu);
  });

  it.each([[null], ["texte"], [[1, 2]], [42]])(
    "une valeur stockée qui n'est pas un objet (%j) donne les défauts",
    (v) => {
      expect(lireStructure(v).nomOrganisme).toBe("Mon Entreprise");
    },
  );
});

describe("changement de pays", () => {
  it("la RDC met la devise CDF et réécrit les mentions, en perdant le texte saisi", () => {
    const depart = {
      ...lireStructure({}),
      mentionsDroite: "Texte libre",
      nomOrganisme: "Déco Plus",
    };
    const apres = changerPays(depart, "CD");
    expect(apres).toMatchObject({
      paysCode: "CD",
      devise: "CDF",
      mentionsDroite: "République démocratique du Congo\nDevise : CDF (CDF)",
      nomOrganisme: "Déco Plus",
    });
    expect(depart.devise).toBe("FCFA");
  });

  it("un pays de la zone XOF garde FCFA et cite XOF", () => {
    expect(changerPays(lireStructure({}), "SN").mentionsDroite).toBe(
      "Sénégal\nDevise : FCFA (XOF)",
    );
  });
});

it("importer une image coche sa case", () => {
  const s = {
    ...lireStructure({}),
    ...changementsImage("signatureDataUrl", "data:image/png;base64,QQ=="),
  };
  expect(s.apposerSignature).toBe(true);
  expect(s.signatureDataUrl).toBe("data:image/png;base64,QQ==");
  expect(s.afficherLogo).toBe(false);
});
