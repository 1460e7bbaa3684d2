import type { ContentTable, TableCell } from "pdfmake/interfaces";
import { describe, expect, it } from "vitest";
import type { DemandeDocumentA4 } from "../types";
import {
  construireDefinitionTableauA4,
  margeVerticaleCellule,
  textePiedPage,
} from "./definitionTableau";
import { nomFichierPdf } from "./exportPdf";

function demande(partiel: Partial<DemandeDocumentA4> = {}): DemandeDocumentA4 {
  return {
    titre: "État — Devis",
    dateDocument: "14/12/2026",
    structure: { nomOrganisme: "Peintures Mavoungou", villeSignature: "Pointe-Noire" },
    entetes: ["A", "B"],
    lignes: [["1", "2"]],
    signable: true,
    ...partiel,
  };
}

type Cellule = Exclude<TableCell, string | number | unknown[]> & Record<string, unknown>;

function tableau(d: DemandeDocumentA4): ContentTable {
  const contenu = construireDefinitionTableauA4(d).content as unknown[];
  return contenu.find(
    (bloc) => !!bloc && typeof bloc === "object" && "table" in bloc,
  ) as ContentTable;
}
const blocs = (d: DemandeDocumentA4) =>
  construireDefinitionTableauA4(d).content as unknown as Record<string, unknown>[];
const corps = (d: DemandeDocumentA4) => tableau(d).table.body as Cellule[][];
const entetes = (n: number) => Array.from({ length: n }, (_, i) => `C${i}`);

function textes(noeud: unknown): string[] {
  if (typeof noeud === "string") return [noeud];
  if (Array.isArray(noeud)) return noeud.flatMap(textes);
  if (noeud && typeof noeud === "object") return Object.values(noeud).flatMap(textes);
  return [];
}

describe("table font size and padding", () => {
  it.each([
    ["landscape", 9, 8],
    ["landscape", 8, 8],
    ["landscape", 7, 8.5],
    ["portrait", 6, 8.2],
    ["portrait", 5, 9],
  ] as const)("%s with %i columns prints at %f pt", (orientation, n, taille) => {
    const t = tableau(demande({ orientation, entetes: entetes(n), lignes: [entetes(n)] }));
    // Set once on the table: every cell inherits it, none overrides it.
    expect(t.fontSize).toBe(taille);
    expect((t.table.body as Cellule[][]).flat().filter((c) => "fontSize" in c)).toEqual([]);
  });

  it.each([
    ["portrait", "compact", 3.5, 3],
    ["portrait", "normal", 4.5, 4.8],
    ["portrait", "confort", 7, 7.2],
    ["landscape", "compact", 3.5, 3],
    ["landscape", "large", 5, 4.8],
  ] as const)("%s %s pads cells %f × %f", (orientation, densiteTableau, ph, pv) => {
    const layout = tableau(demande({ orientation, densiteTableau })).layout as Record<
      string,
      () => number
    >;
    expect(layout.paddingLeft()).toBe(ph);
    expect(layout.paddingRight()).toBe(ph);
    expect(layout.paddingTop()).toBe(pv);
    expect(layout.paddingBottom()).toBe(pv);
  });

  it.each([
    ["top", "normal", [0, 5]],
    ["bottom", "compact", [3, 0]],
    ["middle", "confort", [4, 4]],
    [undefined, "normal", [0, 0]],
    ["top", "confort", [0, 8]],
  ] as const)("vertical %s with %s pad gives margins %j", (v, pad, attendu) => {
    expect(margeVerticaleCellule(v, pad)).toEqual(attendu);
  });
});

describe("table rows", () => {
  it("fills every second body row only, from the second one", () => {
    const fond = (d: DemandeDocumentA4) => {
      const t = tableau(d);
      const remplissage = (t.layout as { fillColor: (i: number) => string | null }).fillColor;
      return (t.table.body as Cellule[][]).map((ligne, i) => ligne[0].fillColor ?? remplissage(i));
    };
    expect(fond(demande({ lignes: [["a", "b"]] }))).toEqual(["#1D3F91", null]);
    const lignes = [
      ["a", "b"],
      ["c", "d"],
      ["e", "f"],
      ["g", "h"],
    ];
    expect(fond(demande({ lignes, ligneTotaux: ["TOTAL (4)", "1"] }))).toEqual([
      "#1D3F91",
      null,
      "#F8FAFC",
      null,
      "#F8FAFC",
      "#E4E7EC",
    ]);
  });

  it("repeats the header row and never splits a row", () => {
    const t = tableau(demande());
    expect(t.table.headerRows).toBe(1);
    expect(t.table.dontBreakRows).toBe(true);
    expect(corps(demande())[0][0]).toMatchObject({
      bold: true,
      color: "#FFFFFF",
      fillColor: "#1D3F91",
    });
  });

  it("ends with a bold grey totals row using column alignments only", () => {
    const body = corps(
      demande({
        ligneTotaux: ["TOTAL (2)", "3 000 FCFA"],
        alignements: ["left", "right"],
        alignementsCellules: [[{ h: "center" }, { h: "center", v: "top" }]],
      }),
    );
    const totaux = body[body.length - 1];
    expect(totaux.map((c) => [c.text, c.bold, c.fillColor, c.alignment])).toEqual([
      ["TOTAL (2)", true, "#E4E7EC", "left"],
      ["3 000 FCFA", true, "#E4E7EC", "right"],
    ]);
    expect(totaux[1].margin).toBeUndefined();
    expect(body[1][1]).toMatchObject({ alignment: "center", margin: [0, 0, 0, 5] });
  });

  it("has no totals row when none is given", () => {
    expect(corps(demande({ ligneTotaux: [] }))).toHaveLength(2);
  });

  it("takes header alignment from its own entry, then the column, then left", () => {
    const body = corps(
      demande({
        entetes: entetes(3),
        alignements: ["right", "center"],
        alignementsEntetes: [{ h: "center" }],
      }),
    );
    expect(body[0].map((c) => c.alignment)).toEqual(["center", "center", "left"]);
  });

  it("pads short rows and cuts long ones to the header width", () => {
    const body = corps(demande({ lignes: [["seul"], ["a", "b", "c"]] }));
    expect(body.slice(1).map((l) => l.map((c) => c.text))).toEqual([
      ["seul", ""],
      ["a", "b"],
    ]);
  });

  it.each([
    [
      ["30%", "70%"],
      ["30%", "70%"],
    ],
    [["100%"], ["*", "*"]],
    [
      ["20%", "30%", "50%"],
      ["*", "*"],
    ],
    [undefined, ["*", "*"]],
  ])("widths %j give %j", (largeursColonnes, attendu) => {
    expect(tableau(demande({ largeursColonnes })).table.widths).toEqual(attendu);
  });

  it("draws outer rules heavier and darker than inner ones", () => {
    const t = tableau(
      demande({
        lignes: [
          ["a", "b"],
          ["c", "d"],
        ],
      }),
    );
    const layout = t.layout as Record<string, (i: number) => number | string>;
    expect([0, 1, 2, 3].map((i) => layout.hLineWidth(i))).toEqual([0.9, 0.9, 0.65, 0.9]);
    expect([0, 1, 2, 3].map((i) => layout.hLineColor(i))).toEqual([
      "#64748B",
      "#94A3B8",
      "#94A3B8",
      "#64748B",
    ]);
    expect([0, 1, 2].map((i) => layout.vLineWidth(i))).toEqual([0.9, 0.65, 0.9]);
  });
});

describe("page frame", () => {
  it("splits the colour band 74 / 26 of the usable width", () => {
    const bande = (o: "portrait" | "landscape") =>
      (blocs(demande({ orientation: o }))[0].canvas as { w: number }[]).map((r) => r.w);
    expect(bande("portrait")).toEqual([399, 140]);
    expect(bande("landscape")).toEqual([582, 204]);
  });

  it("keeps the 108 pt logo column empty when the logo is off or missing", () => {
    for (const structure of [
      { afficherLogo: false, logoDataUrl: "data:image/png;base64,AA==" },
      { afficherLogo: true },
    ]) {
      const bandeau = blocs(demande({ structure }))[1];
      const colonnes = bandeau.columns as Record<string, unknown>[];
      expect(colonnes[1]).toEqual({ width: 108, stack: [{ text: "", alignment: "center" }] });
    }
  });

  it("writes meta lines and the upper-cased title", () => {
    const definition = construireDefinitionTableauA4(
      demande({
        reference: "CHA-2026-0001",
        structure: { mentionsDroite: "République du Congo", niveaux: ["", "Agence Sud"] },
      }),
    );
    const tout = textes(definition.content);
    expect(tout).toContain("République du Congo\nRéf. : CHA-2026-0001\nDate : 14/12/2026");
    expect(tout).toContain("ÉTAT — DEVIS");
    expect(tout).toContain("Agence Sud");
  });

  it("says on every page who issued which document, then the page number", () => {
    const definition = construireDefinitionTableauA4(
      demande({ orientation: "landscape", structure: { nomOrganisme: "Peinture Mbemba" } }),
    );
    const pied = (definition.footer as (p: number, t: number) => unknown)(2, 5);
    expect(textes(pied)).toContain("Peinture Mbemba · État — Devis · Page 2 sur 5");
    expect(textes(pied)).not.toContain("A4 Paysage");
    expect(textePiedPage(undefined, "Liste", 1, 1)).toBe("Liste · Page 1 sur 1");
    expect(textePiedPage("Déco", "x".repeat(80), 1, 2)).toBe(
      `Déco · ${"x".repeat(59)}… · Page 1 sur 2`,
    );
    expect(definition.pageMargins).toEqual([28, 28, 28, 42]);
    expect(definition.pageOrientation).toBe("landscape");
  });
});

describe("signature block", () => {
  it.each([
    [{}, "Fait à ________, le 14/12/2026", "Le Responsable", "Signature et cachet"],
    [
      {
        villeSignature: "Dolisie",
        signataireFonction: "Gérant",
        signataireTitre: "M.",
        signataireNom: "Ngoma",
      },
      "Fait à Dolisie, le 14/12/2026",
      "Gérant",
      "M. Ngoma",
    ],
    [
      { apposerSignature: true, signatureDataUrl: "data:image/png;base64,AA==" },
      "Fait à ________, le 14/12/2026",
      "Le Responsable",
      "Signature importée",
    ],
  ])("structure %j prints its lines", (structure, faitA, fonction, autre) => {
    const tout = textes(construireDefinitionTableauA4(demande({ structure })).content);
    expect(tout).toEqual(expect.arrayContaining([faitA, fonction, autre]));
  });

  it("ignores a stamp that is not switched on, and is absent when not signable", () => {
    const sans = textes(
      construireDefinitionTableauA4(demande({ structure: { cachetDataUrl: "data:x" } })).content,
    );
    expect(sans).toContain("Signature et cachet");
    expect(
      textes(construireDefinitionTableauA4(demande({ signable: false })).content),
    ).not.toContain("Le Responsable");
  });
});

it.each([
  ["module1-landscape-1", "module1-landscape-1.pdf"],
  ["fiche.pdf", "fiche.pdf"],
  ["FICHE.PDF", "FICHE.PDF"],
])("file name %s becomes %s", (nom, attendu) => {
  expect(nomFichierPdf(nom)).toBe(attendu);
});
