import { describe, expect, it } from "vitest";
import {
  etatNavigationInitial,
  reduireNavigation,
  type EtatNavigation,
  type EvenementNavigation,
} from "./etatNavigation";

const suite = (etat: EtatNavigation, ...evenements: EvenementNavigation[]) =>
  evenements.reduce(reduireNavigation, etat);
const ouvrirModule = (moduleId: string): EvenementNavigation => ({
  type: "naviguer",
  action: { type: "module", moduleId },
});
const ouvrirEcran = (
  ecran: "accueil" | "journal" | "parametres",
  viderPile = false,
): EvenementNavigation => ({
  type: "naviguer",
  action: { type: "ecran", ecran, viderPile },
});

describe("shell navigation", () => {
  const depart = etatNavigationInitial("module1");

  it("remembers places, returns through them, and home clears the stack", () => {
    const etat = suite(
      depart,
      ouvrirModule("module2"),
      ouvrirModule("module2"),
      ouvrirEcran("parametres"),
    );
    expect(etat.pile).toEqual([{ ecran: "accueil" }, { ecran: "module", moduleId: "module2" }]);
    const retour = reduireNavigation(etat, { type: "retour" });
    expect([retour.ecran, retour.moduleId, retour.pile.length]).toEqual(["module", "module2", 1]);
    expect(suite(etat, ouvrirEcran("accueil")).pile).toEqual([]);
    expect(suite(etat, ouvrirEcran("journal", true)).pile).toEqual([]);
  });

  it("switches to training from a dirty form only once the user leaves the form", () => {
    const entrainer: EvenementNavigation = {
      type: "naviguer",
      action: { type: "module", moduleId: "module1", formation: true },
    };
    const formulaire = suite(depart, ouvrirModule("module1"), {
      type: "formulaireModifie",
      modifie: true,
    });
    const parque = suite(formulaire, entrainer);
    expect([parque.modeFormation, parque.formulaireModifie, parque.actionEnAttente]).toEqual([
      false,
      true,
      entrainer.type === "naviguer" ? entrainer.action : null,
    ]);
    const continue_ = suite(parque, { type: "continuerSaisie" });
    expect([continue_.modeFormation, continue_.formulaireModifie, continue_.numeroEntree]).toEqual([
      false,
      true,
      formulaire.numeroEntree,
    ]);
    const quitte = suite(parque, { type: "quitterSansEnregistrer" });
    expect([quitte.modeFormation, quitte.formulaireModifie, quitte.ecran]).toEqual([
      true,
      false,
      "module",
    ]);
    expect(suite(quitte, { type: "modeFormation", actif: false }).modeFormation).toBe(false);
  });

  it("holds any navigation away from a dirty module form until the user decides", () => {
    const sale = suite(
      depart,
      ouvrirModule("module3"),
      { type: "vueModule", vue: "formulaire" },
      {
        type: "formulaireModifie",
        modifie: true,
      },
      { type: "basculerMenuModules" },
    );
    const enAttente = reduireNavigation(sale, ouvrirEcran("journal"));
    expect([enAttente.ecran, enAttente.menuModulesOuvert]).toEqual(["module", false]);
    expect(enAttente.actionEnAttente).toEqual({
      type: "ecran",
      ecran: "journal",
      viderPile: false,
    });

    const reste = reduireNavigation(enAttente, { type: "continuerSaisie" });
    expect([reste.ecran, reste.actionEnAttente, reste.formulaireModifie]).toEqual([
      "module",
      null,
      true,
    ]);

    const quitte = reduireNavigation(enAttente, { type: "quitterSansEnregistrer" });
    expect([
      quitte.ecran,
      quitte.actionEnAttente,
      quitte.formulaireModifie,
      quitte.vueModule,
    ]).toEqual(["journal", null, false, "liste"]);
    expect(quitte.pile.at(-1)).toEqual({ ecran: "module", moduleId: "module3" });
  });

  it("the two pop-up menus are never open together", () => {
    const etat = suite(depart, { type: "basculerMenuModules" }, { type: "basculerMenuPlus" });
    expect([etat.menuModulesOuvert, etat.menuPlusOuvert]).toEqual([false, true]);
    expect(suite(etat, { type: "fermerMenus" }).menuPlusOuvert).toBe(false);
  });

  it("a back request on home with an empty stack changes nothing", () => {
    expect(reduireNavigation(depart, { type: "retour" })).toBe(depart);
  });
});
