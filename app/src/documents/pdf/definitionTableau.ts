// The A4 table document as a pdfmake definition: colour band, header band,
// double rule, title, table with repeated header row, signature block and a
// page footer. Pure: reads nothing but the request and the page geometry.

import type {
  Column,
  Content,
  ContentTable,
  TableCell,
  TDocumentDefinitions,
} from "pdfmake/interfaces";
import { geometriePage } from "../preferences/geometrie";
import { densiteValide } from "../preferences/alignement";
import type {
  AlignementCellule,
  DemandeDocumentA4,
  Densite,
  Orientation,
  StructureDocument,
} from "../types";
import { textesSignature } from "./blocSignature";

export const BLEU = "#1D3F91";
export const OR = "#E8A808";
const ENCRE = "#111318";
const FOND_LIGNE_PAIRE = "#F8FAFC";

/** PDF cell padding per density (horizontal, vertical), in points. */
export const PADDING_PDF: Record<Densite, { h: number; v: number }> = {
  compact: { h: 3.5, v: 3 },
  normal: { h: 5, v: 4.8 },
  confort: { h: 7.5, v: 7.2 },
};

/** Table font size: smaller when many columns must fit. */
export function taillePoliceTableau(orientation: Orientation, nombreColonnes: number): number {
  if (orientation === "landscape") return nombreColonnes >= 8 ? 8 : 8.5;
  return nombreColonnes >= 6 ? 8.2 : 9;
}

/** Cell padding of the table (horizontal applied left and right, vertical top and bottom). */
export function paddingCellules(
  orientation: Orientation,
  densite: unknown,
): { ph: number; pv: number } {
  const preset = PADDING_PDF[densiteValide(densite)];
  return {
    ph: orientation === "landscape" ? preset.h : Math.max(3.5, preset.h - 0.5),
    pv: preset.v,
  };
}

/** Extra [top, bottom] margin of a cell for its vertical alignment, on top of the padding. */
export function margeVerticaleCellule(
  v: string | undefined,
  pad: string | undefined,
): [number, number] {
  const u = pad === "confort" ? 4 : pad === "compact" ? 1.5 : 2.5;
  if (v === "top") return [0, 2 * u];
  if (v === "bottom") return [2 * u, 0];
  return pad === "confort" ? [u, u] : [0, 0];
}

/** Cell margin, or undefined when there is none: thousands of empty margins slow the generator. */
function margeCellule(
  entree: AlignementCellule | undefined,
): [number, number, number, number] | undefined {
  const [haut, bas] = margeVerticaleCellule(entree?.v, entree?.pad);
  return haut === 0 && bas === 0 ? undefined : [0, haut, 0, bas];
}

/** Rows made exactly as wide as the header so a short or long row never breaks the table. */
function ajusterLigne(ligne: readonly unknown[] | undefined, n: number): string[] {
  const cellules: string[] = [];
  for (let c = 0; c < n; c += 1) {
    const valeur = ligne?.[c];
    cellules.push(valeur == null ? "" : String(valeur));
  }
  return cellules;
}

type Cellule = Exclude<TableCell, string | number | unknown[]> & { text: string };

// Equal shares are "*" widths: pdfmake then deducts padding and rules before splitting W.
function construireTableau(demande: DemandeDocumentA4, o: Orientation): ContentTable {
  const n = demande.entetes.length;
  const taille = taillePoliceTableau(o, Math.max(1, n));
  const { ph, pv } = paddingCellules(o, demande.densiteTableau);
  const alignements = demande.alignements ?? [];

  // The size is the table's (every cell inherits it) and body rows are striped by the
  // layout: thousands of cells then carry only their text and alignment.
  const entete: TableCell[] = demande.entetes.map((texte, c) => {
    const entree = demande.alignementsEntetes?.[c];
    const cellule: Cellule = {
      text: String(texte ?? ""),
      bold: true,
      color: "#FFFFFF",
      fillColor: BLEU,
      alignment: entree?.h ?? alignements[c] ?? "left",
    };
    const marge = margeCellule(entree);
    if (marge) cellule.margin = marge;
    return cellule;
  });

  const corps: TableCell[][] = (demande.lignes ?? []).map((ligne, r) =>
    ajusterLigne(ligne, n).map((texte, c) => {
      const entree = demande.alignementsCellules?.[r]?.[c];
      const cellule: Cellule = { text: texte, alignment: entree?.h ?? alignements[c] ?? "left" };
      const marge = margeCellule(entree);
      if (marge) cellule.margin = marge;
      return cellule;
    }),
  );

  const totaux: TableCell[][] =
    demande.ligneTotaux && demande.ligneTotaux.length > 0
      ? [
          ajusterLigne(demande.ligneTotaux, n).map((texte, c) => ({
            text: texte,
            bold: true,
            fillColor: "#E4E7EC",
            alignment: alignements[c] ?? "left",
          })),
        ]
      : [];

  const body = [entete, ...corps, ...totaux];
  const derniereLigne = body.length;
  const largeurs =
    demande.largeursColonnes && demande.largeursColonnes.length === n
      ? [...demande.largeursColonnes]
      : Array.from({ length: n }, () => "*");

  // pdfmake adds the padding and the rule to a row's given height; the header keeps its own.
  const hauteurContenu = demande.hauteurLigneMinPt
    ? Math.max(0, demande.hauteurLigneMinPt - 2 * pv - 0.65)
    : 0;
  const heights = hauteurContenu ? (i: number) => (i === 0 ? "auto" : hauteurContenu) : undefined;
  const nombreLignes = corps.length;
  return {
    table: { headerRows: 1, dontBreakRows: true, widths: largeurs, body, heights },
    fontSize: taille,
    layout: {
      // Every second body row, from the second one (row 0 is the header).
      fillColor: (i: number) =>
        i >= 2 && i <= nombreLignes && i % 2 === 0 ? FOND_LIGNE_PAIRE : null,
      hLineWidth: (i: number) => (i === 0 || i === 1 || i === derniereLigne ? 0.9 : 0.65),
      vLineWidth: (i: number) => (i === 0 || i === n ? 0.9 : 0.65),
      hLineColor: (i: number) => (i === 0 || i === derniereLigne ? "#64748B" : "#94A3B8"),
      vLineColor: (i: number) => (i === 0 || i === n ? "#64748B" : "#94A3B8"),
      paddingLeft: () => ph,
      paddingRight: () => ph,
      paddingTop: () => pv,
      paddingBottom: () => pv,
    },
  };
}

/** Signature block of the table documents: right-hand column 240 wide, never split. */
export function blocSignaturePdf(demande: DemandeDocumentA4): Content {
  const textes = textesSignature(demande.structure ?? {}, demande.dateDocument);
  const pile: Content[] = [
    { text: textes.faitA, fontSize: 8.5, color: "#475569", margin: [0, 0, 0, 5] },
    { text: textes.fonction, bold: true, fontSize: 10, margin: [0, 0, 0, 8] },
  ];
  const images: Column[] = [];
  if (textes.signatureDataUrl)
    images.push({ width: "auto", stack: [{ image: textes.signatureDataUrl, fit: [105, 64] }] });
  if (textes.cachetDataUrl)
    images.push({ width: "auto", stack: [{ image: textes.cachetDataUrl, fit: [72, 72] }] });
  if (images.length > 0) {
    pile.push({
      columns: [{ text: "", width: "*" }, ...images, { text: "", width: "*" }],
      columnGap: 8,
      margin: [0, 2, 0, 6],
    });
    pile.push({
      text: "Signature importée",
      fontSize: 7,
      italics: true,
      color: "#64748B",
      margin: [0, 0, 0, 4],
    });
  } else {
    pile.push({
      text: "Signature et cachet",
      fontSize: 8,
      color: "#5A6070",
      margin: [0, 18, 0, 32],
    });
  }
  if (textes.ligneNom) pile.push({ text: textes.ligneNom, bold: true, fontSize: 10, color: BLEU });
  return {
    stack: [
      {
        columns: [
          { text: "", width: "*" },
          { width: 240, stack: pile, alignment: "center" },
        ],
      },
    ],
    margin: [0, 22, 0, 0],
    unbreakable: true,
  };
}

/**
 * Footer of every page: who issued the document and which one it is, then the page
 * number, so that a loose second page still says where it comes from.
 */
export function textePiedPage(
  organisation: string | undefined,
  titre: string,
  page: number,
  total: number,
): string {
  return [identitePiedPage(organisation, titre), `Page ${page} sur ${total}`]
    .filter(Boolean)
    .join(" · ");
}

/** "<organisation> · <title, cut at 60 characters>", what every page footer starts with. */
export function identitePiedPage(organisation: string | undefined, titre: string): string {
  const titreCourt = titre.length > 60 ? `${titre.slice(0, 59).trimEnd()}…` : titre;
  return [organisation?.trim(), titreCourt.trim()].filter(Boolean).join(" · ");
}

/** Colour band, organisation band (name and levels, logo, legal lines with reference and date) and double rule. */
export function bandeauOrganisation(
  structure: StructureDocument,
  largeurUtile: number,
  reference: string | undefined,
  dateDocument: string | undefined,
): Content[] {
  const W = largeurUtile;
  const texteOrganisation = [structure.nomOrganisme, ...(structure.niveaux ?? [])]
    .map((ligne) => (ligne ?? "").trim())
    .filter(Boolean)
    .join("\n");
  const logo: Content =
    structure.afficherLogo && structure.logoDataUrl
      ? { image: structure.logoDataUrl, fit: [96, 54], alignment: "center" }
      : { text: "", alignment: "center" };
  const texteMeta = [
    structure.mentionsDroite ?? "",
    reference ? `Réf. : ${reference}` : "",
    dateDocument ? `Date : ${dateDocument}` : "",
  ]
    .filter((ligne) => ligne.trim() !== "")
    .join("\n");
  const largeurBleue = Math.round(0.74 * W);
  return [
    {
      canvas: [
        { type: "rect", x: 0, y: 0, w: largeurBleue, h: 5, color: BLEU },
        { type: "rect", x: largeurBleue, y: 0, w: W - largeurBleue, h: 5, color: OR },
      ],
      margin: [0, 0, 0, 10],
    },
    {
      columns: [
        {
          width: "*",
          text: texteOrganisation,
          alignment: "left",
          fontSize: 9.5,
          bold: true,
          color: BLEU,
        },
        { width: 108, stack: [logo] },
        { width: "*", text: texteMeta, alignment: "right", fontSize: 8.5, color: "#334155" },
      ],
      columnGap: 10,
      margin: [0, 0, 0, 10],
    },
    {
      canvas: [
        { type: "line", x1: 0, y1: 0, x2: W, y2: 0, lineWidth: 1.5, lineColor: BLEU },
        { type: "line", x1: 0, y1: 3, x2: W, y2: 3, lineWidth: 0.8, lineColor: OR },
      ],
      margin: [0, 0, 0, 14],
    },
  ];
}

/** Page footer of every A4 document: organisation and title on the left, page on the right. */
export function piedDePage(organisation: string | undefined, titre: string) {
  return (page: number, total: number): Content => ({
    text: textePiedPage(organisation, titre, page, total),
    alignment: "right",
    margin: [28, 8, 28, 16],
    fontSize: 7.5,
    color: "#5A6070",
  });
}

/** Document definition of an A4 table document. */
export function construireDefinitionTableauA4(demande: DemandeDocumentA4): TDocumentDefinitions {
  const o: Orientation = demande.orientation === "landscape" ? "landscape" : "portrait";
  const g = geometriePage(o);
  const structure = demande.structure ?? {};
  const contenu: Content[] = [
    ...bandeauOrganisation(structure, g.largeurUtilePt, demande.reference, demande.dateDocument),
    {
      text: String(demande.titre ?? "").toUpperCase(),
      style: "titre",
      alignment: "center",
      margin: [0, 0, 0, 12],
    },
  ];
  // A table needs at least one column; a request without headers prints the frame only.
  if (demande.entetes.length > 0) contenu.push(construireTableau(demande, o));
  if (demande.signable) contenu.push(blocSignaturePdf(demande));

  return {
    pageSize: "A4",
    pageOrientation: o,
    pageMargins: [g.margePt, g.margePt, g.margePt, 42],
    content: contenu,
    footer: piedDePage(structure.nomOrganisme, String(demande.titre ?? "")),
    defaultStyle: { fontSize: g.taillePolicePt, color: ENCRE },
    styles: { titre: { fontSize: 13.5, bold: true, color: ENCRE } },
  };
}
