import { describe, expect, it } from "vitest";
import {
  brouillonDe,
  CLE_BROUILLON_INITIALISATION,
  ecrireBrouillonInitialisation,
  lireBrouillonInitialisation,
  restaurerBrouillon,
  validerInitialisation,
  valeursInitialesInitialisation,
  type ValeursInitialisation,
} from "./formulaireInitialisation";

const saisie = (changes: Partial<ValeursInitialisation>): ValeursInitialisation => ({
  ...valeursInitialesInitialisation(),
  pin: "123456",
  ...changes,
});

describe("initialisation draft", () => {
  it("stores the step and the six plain values but never the PIN, and restores them", () => {
    const valeurs = saisie({
      etape: 2,
      identifiant: "Awa",
      nomOrganisme: "Peinture Awa",
      pin: "987654",
    });
    ecrireBrouillonInitialisation(valeurs);
    const stocke = localStorage.getItem(CLE_BROUILLON_INITIALISATION)!;
    expect(stocke).not.toContain("987654");
    expect(Object.keys(JSON.parse(stocke)).sort()).toEqual(
      [
        "etape",
        "identifiant",
        "nomOrganisme",
        "paysCode",
        "signataireFonction",
        "signataireNom",
        "villeSignature",
      ].sort(),
    );
    expect(lireBrouillonInitialisation()).toEqual({ ...valeurs, pin: "" });
  });

  it("takes only values of the expected kind and survives a damaged draft", () => {
    const defauts = valeursInitialesInitialisation();
    expect(restaurerBrouillon("{pas du json")).toEqual(defauts);
    expect(restaurerBrouillon("[1,2]")).toEqual(defauts);
    expect(
      restaurerBrouillon(
        JSON.stringify({
          etape: "2",
          identifiant: 42,
          villeSignature: "Pointe-Noire",
          pin: "111111",
        }),
      ),
    ).toEqual({
      ...defauts,
      villeSignature: "Pointe-Noire",
    });
    expect(brouillonDe(saisie({}))).not.toHaveProperty("pin");
  });
});

describe("initialisation submission", () => {
  it.each<[string, Partial<ValeursInitialisation>, string]>([
    [
      "empty identifier first",
      { identifiant: "   ", pin: "12" },
      "L'identifiant Propriétaire est obligatoire.",
    ],
    ["short PIN", { pin: "12345" }, "Le code PIN doit comporter exactement 6 chiffres."],
    ["non-digit PIN", { pin: "12345a" }, "Le code PIN doit comporter exactement 6 chiffres."],
  ])("refuses: %s", (_cas, changes, message) => {
    expect(validerInitialisation(saisie(changes))).toEqual({ ok: false, message });
  });

  it("builds the organisation from untouched step-2 values", () => {
    const resultat = validerInitialisation(saisie({ identifiant: "  Chef Mbemba " }));
    expect(resultat.ok && resultat.identifiant).toBe("Chef Mbemba");
    expect(resultat.ok && resultat.structure).toMatchObject({
      nomOrganisme: "Mon Entreprise",
      paysCode: "CG",
      devise: "FCFA",
      mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
      villeSignature: "Brazzaville",
      signataireNom: "",
      signataireFonction: "Le Directeur",
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
    });
  });

  it("applies the fallbacks of cleared fields and the chosen country", () => {
    const resultat = validerInitialisation(
      saisie({
        paysCode: "CD",
        villeSignature: " ",
        signataireFonction: "",
        signataireNom: " Jean Okemba ",
      }),
    );
    expect(resultat.ok && resultat.structure).toMatchObject({
      devise: "CDF",
      mentionsDroite: "République démocratique du Congo\nDevise : CDF (CDF)",
      villeSignature: "Brazzaville",
      signataireFonction: "Le Responsable",
      signataireNom: "Jean Okemba",
    });
  });
});
