import { describe, expect, it } from "vitest";
import {
  empilerEndroit,
  endroitPrecedent,
  estMemeEndroit,
  type EntreeNavigation,
  type PileNavigation,
} from "./pileNavigation";

const module = (n: number): EntreeNavigation => ({ ecran: "module", moduleId: `module${n}` });

describe("push rule", () => {
  it("leaves the stack unchanged when the destination is the current place", () => {
    const pile: PileNavigation = [{ ecran: "accueil" }];
    expect(empilerEndroit(pile, module(1), module(1))).toBe(pile);
    // A missing sub-section and an empty one are the same place.
    expect(
      estMemeEndroit({ ecran: "journal" }, { ecran: "journal", sousRubrique: "", moduleId: "" }),
    ).toBe(true);
    expect(estMemeEndroit(module(1), module(2))).toBe(false);
  });

  it("keeps only the 40 newest places and never shares entries with the caller", () => {
    let pile: PileNavigation = [];
    let actuel: EntreeNavigation = { ecran: "accueil" };
    for (let n = 1; n <= 41; n++) {
      pile = empilerEndroit(pile, actuel, module(n));
      actuel = module(n);
    }
    expect(pile).toHaveLength(40);
    expect(pile[0]).toEqual(module(1)); // "accueil" was the oldest and is gone
    expect(pile[39]).toEqual(module(40));
    const source = { ecran: "aide" } as EntreeNavigation;
    const apres = empilerEndroit([], source, { ecran: "apropos" });
    source.sousRubrique = "changé";
    expect(apres[0]).toEqual({ ecran: "aide" });
  });
});

describe("back rule", () => {
  it.each<[string, PileNavigation, EntreeNavigation, EntreeNavigation | null]>([
    ["pops the last entry", [{ ecran: "accueil" }, module(2)], { ecran: "parametres" }, module(2)],
    [
      "leaves a sub-section for its screen",
      [],
      { ecran: "module", moduleId: "module3", sousRubrique: "fiche" },
      { ecran: "module", moduleId: "module3" },
    ],
    ["falls back to home from another screen", [], { ecran: "journal" }, { ecran: "accueil" }],
    ["does nothing on home with an empty stack", [], { ecran: "accueil" }, null],
  ])("%s", (_cas, pile, actuel, attendu) => {
    const resultat = endroitPrecedent(pile, actuel);
    expect(resultat?.precedent ?? null).toEqual(attendu);
    if (resultat && pile.length) expect(resultat.pile).toEqual(pile.slice(0, -1));
  });

  it("after 41 pushes, 40 backs empty the stack away from home, the next one leads home, then nothing", () => {
    let pile: PileNavigation = [];
    let actuel: EntreeNavigation = { ecran: "accueil" };
    for (let n = 1; n <= 41; n++) {
      pile = empilerEndroit(pile, actuel, module(n));
      actuel = module(n);
    }
    for (let i = 0; i < 40; i++) {
      const retour = endroitPrecedent(pile, actuel)!;
      pile = retour.pile;
      actuel = retour.precedent;
    }
    expect(pile).toEqual([]);
    expect(actuel).toEqual(module(1));
    const versAccueil = endroitPrecedent(pile, actuel)!;
    expect(versAccueil.precedent).toEqual({ ecran: "accueil" });
    expect(endroitPrecedent(versAccueil.pile, versAccueil.precedent)).toBeNull();
  });
});
