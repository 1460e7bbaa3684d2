// The client quote and the invoice of a job as pdfmake definitions: organisation
// band, client block, work lines with total, advance and balance, the amount in
// words, payment methods, then the quote's validity and "Bon pour accord" box or
// the invoice's "Acquittée" mark. Pure.
import type { Alignment, Content, TableCell, TDocumentDefinitions } from "pdfmake/interfaces";
import { formaterMontant } from "../../commun/montants";
import { geometriePage } from "../preferences/geometrie";
import { BLEU, bandeauOrganisation, blocSignaturePdf, piedDePage } from "../pdf/definitionTableau";
import { arreteEnLettres, type DemandeDevisFacture } from "./demandeDevisFacture";

const ENCRE = "#111318";
const GRIS = "#475569";

export function titrePiece(demande: DemandeDevisFacture): string {
  return demande.type === "devis" ? `Devis n° ${demande.numero}` : `Facture n° ${demande.numero}`;
}

/** "Devis-<numéro>.pdf" or "Facture-<numéro>.pdf". */
export function nomFichierPiece(demande: DemandeDevisFacture): string {
  const base = demande.type === "devis" ? "Devis" : "Facture";
  return `${base}-${demande.numero.replace(/[^A-Za-z0-9_-]+/g, "-")}.pdf`;
}

export function construireDefinitionDevisFacture(
  demande: DemandeDevisFacture,
): TDocumentDefinitions {
  const g = geometriePage("portrait");
  const W = g.largeurUtilePt;
  const montant = (n: number) => formaterMontant(n, demande.devise);
  const devis = demande.type === "devis";
  const titre = titrePiece(demande);

  const blocClient: Content = {
    columns: [
      {
        width: "*",
        stack: [
          { text: devis ? "DEVIS" : "FACTURE", fontSize: 16, bold: true, color: BLEU },
          { text: `N° ${demande.numero}`, bold: true, margin: [0, 2, 0, 0] },
          { text: `Date : ${demande.dateDocument}` },
          ...(devis ? [] : [{ text: `Chantier : ${demande.numeroChantier}` }]),
          ...(devis && demande.dateValidite
            ? [{ text: `Valable jusqu'au : ${demande.dateValidite}` }]
            : []),
        ],
      },
      {
        width: 230,
        table: {
          widths: ["*"],
          body: [
            [
              {
                stack: [
                  { text: "CLIENT", fontSize: 8, bold: true, color: GRIS },
                  { text: demande.client.nom || "—", bold: true, margin: [0, 2, 0, 0] },
                  ...(demande.client.lieu ? [{ text: `Quartier : ${demande.client.lieu}` }] : []),
                  ...(demande.client.telephone
                    ? [{ text: `Tél. : ${demande.client.telephone}` }]
                    : []),
                ],
                margin: [6, 4, 6, 6],
              },
            ],
          ],
        },
        layout: {
          hLineColor: () => "#94A3B8",
          vLineColor: () => "#94A3B8",
          hLineWidth: () => 0.8,
          vLineWidth: () => 0.8,
        },
      },
    ],
    columnGap: 16,
    margin: [0, 0, 0, 14],
  };

  const entete = ["Désignation des travaux", "Surface (m²)", "Prix au m²", "Montant"].map((t) => ({
    text: t,
    bold: true,
    color: "#FFFFFF",
    fillColor: BLEU,
    alignment: (t === "Désignation des travaux" ? "left" : "right") as Alignment,
  }));
  const lignes: TableCell[][] = demande.lignes.map((l) => [
    {
      stack: [
        { text: l.designation, bold: true },
        ...(l.detail ? [{ text: l.detail, color: GRIS }] : []),
      ],
    },
    { text: String(l.surfaceM2), alignment: "right" },
    { text: montant(l.prixM2), alignment: "right" },
    { text: montant(l.montant), alignment: "right" },
  ]);
  const ligneTotal = (libelle: string, valeur: number, fort = false): TableCell[] => [
    { text: libelle, colSpan: 3, alignment: "right", bold: fort },
    {},
    {},
    {
      text: montant(valeur),
      alignment: "right",
      bold: fort,
      fillColor: fort ? "#E4E7EC" : undefined,
    },
  ];
  const tableau: Content = {
    table: {
      headerRows: 1,
      dontBreakRows: true,
      widths: ["*", 70, 90, 100],
      body: [
        entete,
        ...lignes,
        ligneTotal("Total des travaux", demande.total, true),
        ligneTotal("Avance reçue", demande.avance),
        ligneTotal(devis ? "Reste à payer" : "Solde à payer", demande.solde, true),
      ],
    },
    layout: {
      hLineColor: () => "#94A3B8",
      vLineColor: () => "#94A3B8",
      hLineWidth: () => 0.65,
      vLineWidth: () => 0.65,
      paddingTop: () => 5,
      paddingBottom: () => 5,
    },
  };

  const contenu: Content[] = [
    ...bandeauOrganisation(demande.structure, W, demande.numero, demande.dateDocument),
    blocClient,
    tableau,
    {
      text: arreteEnLettres(demande.type, demande.total, demande.devise),
      italics: true,
      margin: [0, 10, 0, 8],
    },
  ];
  if (!devis && demande.solde === 0) {
    contenu.push({
      text: "Acquittée",
      fontSize: 20,
      bold: true,
      color: "#15803D",
      alignment: "center",
      margin: [0, 4, 0, 8],
    });
  }
  if (demande.moyensPaiement.length > 0) {
    contenu.push({
      stack: [
        { text: "Moyens de paiement acceptés", bold: true, margin: [0, 4, 0, 2] },
        { ul: demande.moyensPaiement },
      ],
      margin: [0, 0, 0, 8],
    });
  }
  if (demande.observations) {
    contenu.push({
      text: `Observations : ${demande.observations}`,
      color: GRIS,
      margin: [0, 0, 0, 8],
    });
  }
  if (devis) {
    contenu.push({
      columns: [
        {
          width: "*",
          table: {
            widths: ["*"],
            body: [
              [
                {
                  stack: [
                    { text: "Bon pour accord", bold: true },
                    { text: "Date : ____ / ____ / ________", margin: [0, 8, 0, 0] },
                    { text: "Signature du client :", margin: [0, 8, 0, 46] },
                  ],
                  margin: [6, 6, 6, 6],
                },
              ],
            ],
          },
        },
        { width: 16, text: "" },
        {
          width: 240,
          stack: [
            blocSignaturePdf({
              structure: demande.structure,
              dateDocument: demande.dateDocument,
              titre,
              entetes: [],
              lignes: [],
              signable: true,
            }),
          ],
        },
      ],
      unbreakable: true,
      margin: [0, 8, 0, 0],
    });
  } else {
    contenu.push(
      blocSignaturePdf({
        structure: demande.structure,
        dateDocument: demande.dateDocument,
        titre,
        entetes: [],
        lignes: [],
        signable: true,
      }),
    );
  }

  return {
    info: { title: titre },
    pageSize: "A4",
    pageOrientation: "portrait",
    pageMargins: [g.margePt, g.margePt, g.margePt, 42],
    content: contenu,
    footer: piedDePage(demande.structure.nomOrganisme, titre),
    defaultStyle: { fontSize: 10, color: ENCRE },
  };
}
