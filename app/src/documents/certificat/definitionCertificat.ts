// Certificate of a training module and diploma of the whole training: one A4
// portrait page carrying the publisher's identity. Pure.

import type { Content, TDocumentDefinitions } from "pdfmake/interfaces";
import { NOM_APPLICATION, VERSION_APPLICATION } from "../../commun/identite";
import { BLEU, OR } from "../pdf/definitionTableau";
import type { IdentiteEditeur } from "./identiteEditeur";

export interface DemandeCertificat {
  typeTitre: "certificat" | "diplome";
  apprenant: string;
  /** Certificate only. */
  moduleNom?: string;
  /** Score out of 20, certificate only. */
  note?: number;
  reference: string;
  dateReussite: string;
  dateDelivrance: string;
}

/** "Diplome-ZOBRIX-<reference>.pdf" or "Certificat-ZOBRIX-<reference>.pdf". */
export function nomFichierCertificat(demande: DemandeCertificat): string {
  return `${demande.typeTitre === "diplome" ? "Diplome" : "Certificat"}-ZOBRIX-${demande.reference}.pdf`;
}

export function construireDefinitionCertificat(
  demande: DemandeCertificat,
  editeur: IdentiteEditeur,
): TDocumentDefinitions {
  const diplome = demande.typeTitre === "diplome";
  const application = `${NOM_APPLICATION} (v${VERSION_APPLICATION})`;
  const apprenant = demande.apprenant ?? "";
  const moduleNom = demande.moduleNom ?? "";
  const note = typeof demande.note === "number" && Number.isFinite(demande.note) ? demande.note : 0;

  const declaration = diplome
    ? `ZOBRIX certifie que ${apprenant} a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${NOM_APPLICATION} (v${VERSION_APPLICATION}).`
    : `ZOBRIX certifie que ${apprenant} a réussi avec succès le module «\u00a0${moduleNom}\u00a0» de la formation officielle à l'utilisation de ${NOM_APPLICATION}, avec la note vérifiée de ${note}/20 (seuil requis : 14/20).`;

  const rubrique = (texte: string) => ({ text: texte, bold: true, fillColor: "#F8FAFC" });
  const contenu: Content[] = [
    {
      canvas: [
        { type: "rect", x: 0, y: 0, w: 390, h: 8, color: BLEU },
        { type: "rect", x: 390, y: 0, w: 133, h: 8, color: OR },
      ],
      margin: [0, 0, 0, 16],
    },
    {
      columns: [
        {
          width: "*",
          stack: [
            { text: editeur.marque, bold: true, fontSize: 16, color: BLEU },
            { text: editeur.slogan, italics: true, fontSize: 8.5, color: "#475569" },
            {
              text: `WhatsApp officiel : ${editeur.numeroSupport}`,
              fontSize: 8.5,
              color: "#334155",
              margin: [0, 3, 0, 0],
            },
          ],
        },
        { width: 130, stack: [{ svg: editeur.logoSvg, fit: [120, 60], alignment: "center" }] },
        {
          width: "*",
          alignment: "right",
          stack: [
            { text: `Réf. : ${demande.reference}`, bold: true, fontSize: 9 },
            { text: `Réussite : ${demande.dateReussite}`, fontSize: 8.5, color: "#334155" },
            { text: `Délivré le : ${demande.dateDelivrance}`, fontSize: 8.5, color: "#334155" },
          ],
        },
      ],
      margin: [0, 0, 0, 14],
    },
    {
      canvas: [
        { type: "line", x1: 0, y1: 0, x2: 523, y2: 0, lineWidth: 1.8, lineColor: BLEU },
        { type: "line", x1: 0, y1: 3, x2: 523, y2: 3, lineWidth: 0.9, lineColor: OR },
      ],
      margin: [0, 0, 0, 26],
    },
    {
      text: diplome
        ? "DIPLÔME OFFICIEL ZOBRIX DE FIN DE FORMATION"
        : "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE",
      alignment: "center",
      bold: true,
      fontSize: 17,
      color: BLEU,
      margin: [0, 0, 0, 14],
    },
    {
      text: "Décerné à",
      alignment: "center",
      fontSize: 11,
      color: "#5A6070",
      margin: [0, 0, 0, 6],
    },
    {
      text: apprenant,
      alignment: "center",
      bold: true,
      fontSize: 20,
      color: "#111318",
      margin: [0, 0, 0, 18],
    },
    {
      text: declaration,
      alignment: "center",
      fontSize: 11.5,
      lineHeight: 1.5,
      margin: [24, 0, 24, 24],
    },
    {
      table: {
        widths: ["*", "*"],
        body: [
          [rubrique("Application métier"), application],
          diplome
            ? [rubrique("Parcours validé"), "Intégralité des 5 modules métier"]
            : [rubrique("Module validé"), `${moduleNom} — Note ${note}/20`],
          [
            rubrique("Date de réussite / Date de délivrance"),
            `${demande.dateReussite} / ${demande.dateDelivrance}`,
          ],
        ],
      },
      layout: {
        hLineWidth: () => 0.75,
        vLineWidth: () => 0.75,
        hLineColor: () => "#94A3B8",
        vLineColor: () => "#94A3B8",
        paddingLeft: () => 8,
        paddingRight: () => 8,
        paddingTop: () => 6,
        paddingBottom: () => 6,
      },
      margin: [24, 0, 24, 28],
    },
    {
      unbreakable: true,
      stack: [
        {
          columns: [
            { width: "*", text: "" },
            {
              width: 270,
              alignment: "center",
              stack: [
                {
                  text: `Fait à Brazzaville, le ${demande.dateDelivrance}`,
                  fontSize: 9,
                  color: "#475569",
                  margin: [0, 0, 0, 4],
                },
                { text: "POUR ZOBRIX", bold: true, fontSize: 8.5, color: BLEU },
                {
                  text: editeur.signataireTitre,
                  bold: true,
                  fontSize: 12,
                  color: "#111318",
                  margin: [0, 2, 0, 8],
                },
                {
                  columns: [
                    { width: "*", text: "" },
                    { width: "auto", stack: [{ svg: editeur.signatureSvg, fit: [118, 76] }] },
                    { width: "auto", stack: [{ svg: editeur.cachetSvg, fit: [94, 94] }] },
                    { width: "*", text: "" },
                  ],
                  columnGap: 10,
                  margin: [0, 0, 0, 8],
                },
                {
                  canvas: [
                    { type: "line", x1: 20, y1: 0, x2: 250, y2: 0, lineWidth: 1.2, lineColor: OR },
                  ],
                  margin: [0, 0, 0, 6],
                },
                { text: editeur.signataireNom, bold: true, fontSize: 11.5, color: BLEU },
              ],
            },
          ],
        },
      ],
    },
  ];

  return {
    pageSize: "A4",
    pageOrientation: "portrait",
    pageMargins: [36, 32, 36, 40],
    content: contenu,
    footer: () => ({
      columns: [
        { text: `ZOBRIX — ${editeur.slogan} · ${editeur.numeroSupport}` },
        { text: `Réf. ${demande.reference} · Page 1 / 1`, alignment: "right" },
      ],
      margin: [36, 8, 36, 14],
      fontSize: 7.5,
      color: "#5A6070",
    }),
    defaultStyle: { fontSize: 10, color: "#111318" },
  };
}
