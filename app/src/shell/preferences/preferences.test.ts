import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { appliquerTheme, lireTheme } from "./theme";
import { appliquerPreferencesFormulaire, lirePreferencesFormulaire } from "./formulaire";
import { appliquerAffichageDuCompte } from "./affichageCompte";

beforeEach(() => {
  localStorage.clear();
  delete document.documentElement.dataset.theme;
});
afterEach(() => vi.restoreAllMocks());

describe("thème", () => {
  it.each([
    // [device key, account key, expected for the account]
    [null, null, "clair"],
    ["sombre", null, "sombre"],
    ["sombre", "clair", "clair"],
    ["clair", "sombre", "sombre"],
    ["bleu", "violet", "clair"],
    ["sombre", "violet", "sombre"],
  ])("appareil %s, compte %s → %s", (appareil, compte, attendu) => {
    if (appareil) localStorage.setItem("zobrix-theme", appareil);
    if (compte) localStorage.setItem("zobrix-theme-u1", compte);
    expect(lireTheme("u1")).toBe(attendu);
  });

  it("appliquer pose data-theme sur <html> et écrit l'appareil et le compte", () => {
    appliquerTheme("sombre", "u1");
    expect(document.documentElement.dataset.theme).toBe("sombre");
    expect(localStorage.getItem("zobrix-theme")).toBe("sombre");
    expect(localStorage.getItem("zobrix-theme-u1")).toBe("sombre");
  });

  it("deux comptes gardent chacun leur thème sur le même appareil", () => {
    appliquerTheme("sombre", "proprio");
    appliquerTheme("clair", "collab");
    expect(appliquerAffichageDuCompte("proprio", false).theme).toBe("sombre");
    expect(document.documentElement.dataset.theme).toBe("sombre");
    expect(appliquerAffichageDuCompte("collab", false).theme).toBe("clair");
    expect(document.documentElement.dataset.theme).toBe("clair");
  });

  it("un stockage en panne donne « clair » et l'écriture échoue sans bruit", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("refusé");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("plein");
    });
    expect(lireTheme("u1")).toBe("clair");
    expect(() => appliquerTheme("sombre", "u1")).not.toThrow();
    expect(document.documentElement.dataset.theme).toBe("sombre");
    expect(lirePreferencesFormulaire("u1", false).hauteurChampPx).toBe(44);
  });
});

describe("préférences de formulaire", () => {
  const stocker = (cle: string, valeur: unknown) =>
    localStorage.setItem(cle, typeof valeur === "string" ? valeur : JSON.stringify(valeur));

  it.each([
    // [phone layout, stored text, expected height, expected gap]
    [false, undefined, 44, 8],
    [true, undefined, 40, 2],
    [false, { hauteurChampPx: 70, espacementLibellePx: 0 }, 56, 8],
    [true, { hauteurChampPx: 10, espacementLibellePx: 30 }, 40, 16],
    [false, { hauteurChampPx: "50", espacementLibellePx: null }, 44, 8],
    [false, { espacementLibellePx: 12 }, 44, 12],
    [false, "{pas du json", 44, 8],
    [true, "{pas du json", 40, 2],
    [false, "null", 44, 8],
    [false, "[48, 4]", 44, 8],
    [true, { hauteurChampPx: 46, espacementLibellePx: 8 }, 46, 8],
    [true, { hauteurChampPx: 44, espacementLibellePx: 8, personnaliseParUtilisateur: true }, 44, 8],
  ])("téléphone=%s, stocké %j → %i / %i", (telephone, stocke, hauteur, ecart) => {
    const cle = telephone ? "zobrix-form-affichage-android" : "zobrix-form-affichage";
    if (stocke !== undefined) stocker(cle, stocke);
    const lues = lirePreferencesFormulaire(null, telephone);
    expect([lues.hauteurChampPx, lues.espacementLibellePx]).toEqual([hauteur, ecart]);
  });

  it("sur téléphone, 44/8 non personnalisé est lu 40/2 et réécrit pour l'appareil et le compte", () => {
    stocker("zobrix-form-affichage-android-u1", { hauteurChampPx: 44, espacementLibellePx: 8 });
    const lues = lirePreferencesFormulaire("u1", true);
    expect([lues.hauteurChampPx, lues.espacementLibellePx]).toEqual([40, 2]);
    const attendu = {
      hauteurChampPx: 40,
      espacementLibellePx: 2,
      personnaliseParUtilisateur: false,
      versionSchema: 2,
    };
    expect(JSON.parse(localStorage.getItem("zobrix-form-affichage-android")!)).toEqual(attendu);
    expect(JSON.parse(localStorage.getItem("zobrix-form-affichage-android-u1")!)).toEqual(attendu);
  });

  it("44/8 en disposition normale n'est pas migré", () => {
    stocker("zobrix-form-affichage", { hauteurChampPx: 44, espacementLibellePx: 8 });
    expect(lirePreferencesFormulaire(null, false).hauteurChampPx).toBe(44);
  });

  it("la clé du compte passe avant celle de l'appareil, chaque disposition a sa clé", () => {
    stocker("zobrix-form-affichage", { hauteurChampPx: 50, espacementLibellePx: 10 });
    stocker("zobrix-form-affichage-u1", { hauteurChampPx: 52, espacementLibellePx: 12 });
    expect(lirePreferencesFormulaire("u1", false).hauteurChampPx).toBe(52);
    expect(lirePreferencesFormulaire("u2", false).hauteurChampPx).toBe(50);
    expect(lirePreferencesFormulaire("u1", true).hauteurChampPx).toBe(40);
  });

  it("appliquer borne les valeurs, les pose sur l'interface et garde la marque « personnalisé »", () => {
    stocker("zobrix-form-affichage-u1", {
      hauteurChampPx: 48,
      espacementLibellePx: 6,
      personnaliseParUtilisateur: true,
    });
    const appliquees = appliquerPreferencesFormulaire(
      { hauteurChampPx: 99, espacementLibellePx: 0 },
      "u1",
      false,
    );
    expect(appliquees).toEqual({
      hauteurChampPx: 56,
      espacementLibellePx: 2,
      personnaliseParUtilisateur: true,
      versionSchema: 2,
    });
    const style = document.documentElement.style;
    expect(style.getPropertyValue("--hauteur-champ")).toBe("56px");
    expect(style.getPropertyValue("--espacement-libelle")).toBe("2px");
    expect(JSON.parse(localStorage.getItem("zobrix-form-affichage")!)).toEqual(appliquees);
    expect(JSON.parse(localStorage.getItem("zobrix-form-affichage-u1")!)).toEqual(appliquees);
  });

  it("sans rien de stocké, la marque « personnalisé » est écrite fausse", () => {
    const appliquees = appliquerPreferencesFormulaire(
      { hauteurChampPx: 50, espacementLibellePx: 4 },
      null,
      true,
    );
    expect(appliquees.personnaliseParUtilisateur).toBe(false);
    expect(localStorage.getItem("zobrix-form-affichage-android")).toContain('"hauteurChampPx":50');
  });
});
