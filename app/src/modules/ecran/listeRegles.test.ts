import { describe, expect, it } from "vitest";
import { trouverModule } from "../../records/catalogue";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import {
  couleurStatut,
  fichesPourIndicateurs,
  libelleFiche,
  ligneEntete,
  totalColonne,
} from "./affichage";
import {
  filtrerAvecMemoire,
  filtrerFiches,
  indexerFiches,
  normaliserRecherche,
  type MemoireFiltre,
} from "./recherche";
import { calculerFenetre } from "./fenetrage";
import { basculerTri, trierFiches } from "./tri";

const module = (id: string): DefinitionModule => {
  const m = trouverModule(id);
  if (!m) throw new Error(id);
  return m;
};

const ordre = (fiches: ValeursFiche[], colonne: string, sens: "asc" | "desc", id: string) =>
  trierFiches(module(id), indexerFiches(fiches), { colonne, sens }).map((f) => f.fiche.id);

describe("recherche et filtre", () => {
  const fiches = indexerFiches([
    {
      id: "ex-module1-1",
      type_travaux: "Peinture intérieure villa / appartement",
      statut: "Validé",
    },
    {
      id: "a2",
      nom_client: "ÉTOILE Boutique",
      statut: "validé",
      montant_total: 528000,
      est_exemple: false,
    },
    { id: "a3", nom_client: "Horizon", statut: "Validé", observations: { note: "Façade" } },
  ]);
  const ids = (recherche: string, filtre = "TOUS") =>
    filtrerFiches(fiches, recherche, filtre).map((f) => f.fiche.id);

  it.each([
    ["peinture interieure", ["ex-module1-1"]],
    ["  PEINTURE Intérieure ", ["ex-module1-1"]],
    ["ex-module1", ["ex-module1-1"]],
    ["etoile", ["a2"]],
    ["528000", ["a2"]],
    ["façade", ["a3"]],
    ["false", ["a2"]],
    ["", ["ex-module1-1", "a2", "a3"]],
    ["introuvable", []],
  ])("« %s » trouve %j", (recherche, attendu) => {
    expect(ids(recherche)).toEqual(attendu);
  });

  it("compare le statut exactement, casse comprise, et combine avec la recherche", () => {
    expect(ids("", "Validé")).toEqual(["ex-module1-1", "a3"]);
    expect(ids("horizon", "Validé")).toEqual(["a3"]);
    expect(ids("", "Archivé")).toEqual([]);
  });

  it("affine la recherche précédente en donnant toujours le résultat d'une recherche complète", () => {
    const autre = indexerFiches([{ id: "v1", nom_client: "Villa Validé", statut: "Validé" }]);
    let memoire: MemoireFiltre | null = null;
    const etapes: Array<[typeof fiches, string, string]> = [
      [fiches, "horizon", "TOUS"],
      [fiches, "etoile", "TOUS"], // an unrelated earlier result must not serve as base
      [fiches, "", "Validé"],
      [fiches, "", "validé"], // nor one of another status
      [fiches, "e", "TOUS"],
      [fiches, "et", "TOUS"],
      [fiches, "eto", "TOUS"],
      [fiches, "et", "TOUS"],
      [fiches, "e", "Validé"],
      [fiches, "ex", "Validé"],
      [fiches, "ex", "TOUS"],
      [fiches, "ex-m", "validé"],
      [fiches, "e", "Validé"],
      [autre, "ex", "Validé"],
      [autre, "villa", "Validé"],
      [fiches, "", "TOUS"],
    ];
    for (const [source, recherche, filtre] of etapes) {
      memoire = filtrerAvecMemoire(memoire, source, recherche, filtre);
      expect(memoire.resultat).toEqual(filtrerFiches(source, recherche, filtre));
    }
  });

  it("normalise accents, casse et espaces", () => {
    expect(normaliserRecherche(" Été Œuvre ")).toBe("ete œuvre");
  });
});

describe("tri", () => {
  it("trie les dates par AAAA-MM-JJ, un texte incomplet restant tel quel", () => {
    const fiches = [
      { id: "c", date_operation: "01/12/2026" },
      { id: "a", date_operation: "29/11/2026" },
      { id: "b", date_operation: "28/11/2026" },
      { id: "d", date_operation: "" },
      { id: "e", date_operation: "2/1/2026" },
    ];
    expect(ordre(fiches, "date_operation", "asc", "module5")).toEqual(["d", "e", "b", "a", "c"]);
    expect(ordre(fiches, "date_operation", "desc", "module5")).toEqual(["c", "a", "b", "e", "d"]);
  });

  it("compare les montants numériquement, une valeur absente ou non numérique valant 0", () => {
    const fiches = [
      { id: "a", prix_unitaire: 950 },
      { id: "b", prix_unitaire: "1150" },
      { id: "c" },
      { id: "d", prix_unitaire: "abc" },
      { id: "e", prix_unitaire: 80 },
    ];
    expect(ordre(fiches, "prix_unitaire", "asc", "module2")).toEqual(["c", "d", "e", "a", "b"]);
    expect(ordre(fiches, "prix_unitaire", "desc", "module2")).toEqual(["b", "a", "e", "c", "d"]);
  });

  it("compare un champ calculé qui n'est pas un montant comme du texte", () => {
    const fiches = [
      { id: "a", marge_unitaire: 950 },
      { id: "b", marge_unitaire: 1150 },
    ];
    expect(ordre(fiches, "marge_unitaire", "asc", "module2")).toEqual(["b", "a"]);
  });

  it("utilise la collation française et garde l'ordre de chargement entre égaux", () => {
    const fiches = [
      { id: "1", nom_complet: "Zoé" },
      { id: "2", nom_complet: "élodie" },
      { id: "3", nom_complet: "Eric" },
      { id: "4", nom_complet: "Zoé" },
      { id: "5", nom_complet: "Émile" },
    ];
    expect(ordre(fiches, "nom_complet", "asc", "module4")).toEqual(["2", "5", "3", "1", "4"]);
    expect(ordre(fiches, "nom_complet", "desc", "module4")).toEqual(["1", "4", "3", "5", "2"]);
  });

  it("trie les entiers numériquement", () => {
    const fiches = [
      { id: "a", stock_actuel: 10 },
      { id: "b", stock_actuel: 9 },
    ];
    expect(ordre(fiches, "stock_actuel", "asc", "module3")).toEqual(["b", "a"]);
  });

  it("inverse le sens sur la colonne courante, repart en croissant sur une autre", () => {
    expect(basculerTri({ colonne: "a", sens: "asc" }, "a")).toEqual({ colonne: "a", sens: "desc" });
    expect(basculerTri({ colonne: "a", sens: "desc" }, "a")).toEqual({ colonne: "a", sens: "asc" });
    expect(basculerTri({ colonne: "a", sens: "desc" }, "b")).toEqual({ colonne: "b", sens: "asc" });
  });
});

describe("affichage de la liste", () => {
  it.each([
    ["Devis validé / Préparation murs", "vert"],
    ["Actif", "vert"],
    ["Manœuvre actif", "vert"],
    ["Enduit & ponçage en cours", "orange"],
    ["Stock bas à racheter", "orange"],
    ["Justificatif en attente", "orange"],
    ["Annulée", "rouge"],
    ["Archivé", "gris"],
    ["Tarif standard", null],
    ["Réceptionné, Livré & Soldé", null],
    [undefined, null],
  ])("couleurStatut(%j) = %j", (statut, couleur) => {
    expect(couleurStatut(statut)).toBe(couleur);
  });

  it.each([
    [{ id: "x", numero_chantier: "PNT-CH-001", nom_client: "A" }, "PNT-CH-001"],
    [{ id: "x", code_prestation: "BAR-1", designation: " Satinée " }, "Satinée"],
    [{ id: "x", code_contact: "CLI-1", nom_complet: "Awa" }, "Awa"],
    [{ id: "x", numero_piece: "CAI-301", libelle_operation: "Achat" }, "CAI-301"],
    [{ id: "x", numero_piece: "  ", reference_x: "R-9" }, "R-9"],
    [{ id: "x", nom: "sans code" }, "x"],
  ])("libelleFiche(%j) = %s", (fiche, attendu) => {
    expect(libelleFiche(fiche)).toBe(attendu);
  });

  it("fait calculer les indicateurs sur les fiches réelles quand il y en a, sinon sur les exemples", () => {
    const exemples = [1, 2, 3].map((n) => ({ id: `ex-${n}`, est_exemple: true }));
    const reelles = [{ id: "r1", est_exemple: false }, { id: "r2" }];
    expect(fichesPourIndicateurs([...exemples, ...reelles])).toEqual(reelles);
    expect(fichesPourIndicateurs(exemples)).toEqual(exemples);
    expect(ligneEntete(exemples, true)).toBe("3 éléments (exemples)");
    expect(ligneEntete([...exemples, ...reelles], true)).toBe("5 éléments");
    expect(ligneEntete(reelles.slice(0, 1), false)).toBe("1 élément · Lecture seule");
    expect(ligneEntete([], false)).toBe("0 élément · Lecture seule");
  });

  it("additionne une colonne en ignorant les valeurs non numériques, arrondi à deux décimales", () => {
    const fiches = [{ t: 528000 }, { t: "1064000" }, { t: "abc" }, {}, { t: 0.004 }, { t: 0.25 }];
    expect(totalColonne(fiches, "t")).toBe(1592000.25);
  });
});

describe("fenêtrage des longues listes", () => {
  it.each([
    // rows, row height, table top, viewport height, expected window
    [1000, 50, 100, 800, { debut: 0, fin: 26 }],
    [1000, 50, -5000, 800, { debut: 88, fin: 128 }],
    [1000, 50, -49900, 800, { debut: 986, fin: 1000 }],
    [1000, 50, -90000, 800, { debut: 1000, fin: 1000 }],
    [10, 50, 2000, 800, { debut: 0, fin: 0 }],
    [0, 50, 0, 800, { debut: 0, fin: 0 }],
  ])("%i lignes de %i px, haut %i, vue %i", (lignes, hauteur, haut, vue, attendu) => {
    expect(calculerFenetre(lignes, hauteur, haut, vue)).toEqual(attendu);
  });
});
