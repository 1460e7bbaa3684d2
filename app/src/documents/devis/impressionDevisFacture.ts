// Printing a client quote or invoice: the same content as its PDF, as a standalone
// HTML page for the web view's print dialog (the mobile host prints the PDF itself).
import { formaterMontant } from "../../commun/montants";
import { detecterHote } from "../hote/detectionHote";
import { imprimerPdfOuHtml } from "../hote/impressionHote";
import {
  bandeauHtml,
  blocSignatureHtml,
  echapperHtml,
  reglePageHtml,
  STYLE_COMMUN_HTML,
} from "../impression/documentImpressionHtml";
import type { ResultatImpression } from "../impression/imprimerDocument";
import { identitePiedPage } from "../pdf/definitionTableau";
import { texteErreur } from "../types";
import { titrePiece } from "./definitionDevisFacture";
import { arreteEnLettres, type DemandeDevisFacture } from "./demandeDevisFacture";
import { genererDevisFactureBase64 } from "./exportDevisFacture";

const STYLE_PIECE = `.piece{display:flex;justify-content:space-between;gap:16px;margin-bottom:14px;font-size:12px}
.piece h1{font-size:20px;color:#1D3F91;margin:0 0 4px}
.client{border:0.8pt solid #94A3B8;padding:6px 10px;width:260px}
.client small{display:block;font-weight:700;color:#475569;font-size:9px}
table{width:100%;border-collapse:collapse;font-size:12px}
th{background:#1D3F91;color:#fff;padding:6px 7px;border:0.65pt solid #94A3B8;text-align:right}
th:first-child{text-align:left}
td{padding:6px 7px;border:0.65pt solid #94A3B8;text-align:right}
td.des{text-align:left}
td.des span{display:block;color:#475569}
tr.fort td{font-weight:700}
tr.fort td:last-child{background:#E4E7EC}
.arrete{font-style:italic;margin:10px 0 8px;font-size:12px}
.acquittee{text-align:center;font-size:24px;font-weight:800;color:#15803D;margin:4px 0 8px}
.paiement{font-size:12px;margin-bottom:8px}
.paiement ul{margin:2px 0 0;padding-left:18px}
.obs{color:#475569;font-size:12px;margin-bottom:8px}
.accord{display:flex;gap:16px;align-items:flex-start;break-inside:avoid;page-break-inside:avoid}
.bon{flex:1;border:0.8pt solid #111318;padding:8px 10px;font-size:12px;min-height:110px}
.accord .sign{margin:0;flex:0 0 270px}`;

/** Complete UTF-8 HTML page of a quote or invoice; every text is escaped. */
export function construireImpressionDevisFacture(demande: DemandeDevisFacture): string {
  const devis = demande.type === "devis";
  const montant = (n: number) => echapperHtml(formaterMontant(n, demande.devise));
  const titre = titrePiece(demande);
  const client = demande.client;
  const infos = [
    `<div><strong>N° ${echapperHtml(demande.numero)}</strong></div>`,
    `<div>Date : ${echapperHtml(demande.dateDocument)}</div>`,
    devis ? "" : `<div>Chantier : ${echapperHtml(demande.numeroChantier)}</div>`,
    devis && demande.dateValidite
      ? `<div>Valable jusqu'au : ${echapperHtml(demande.dateValidite)}</div>`
      : "",
  ].join("");
  const blocClient = [
    "<small>CLIENT</small>",
    `<strong>${echapperHtml(client.nom || "—")}</strong>`,
    client.lieu ? `<div>Quartier : ${echapperHtml(client.lieu)}</div>` : "",
    client.telephone ? `<div>Tél. : ${echapperHtml(client.telephone)}</div>` : "",
  ].join("");
  const lignes = demande.lignes
    .map(
      (l) =>
        `<tr><td class="des"><strong>${echapperHtml(l.designation)}</strong>${l.detail ? `<span>${echapperHtml(l.detail)}</span>` : ""}</td><td>${echapperHtml(l.surfaceM2)}</td><td>${montant(l.prixM2)}</td><td>${montant(l.montant)}</td></tr>`,
    )
    .join("");
  const total = (libelle: string, valeur: number, fort = false) =>
    `<tr${fort ? ' class="fort"' : ""}><td colspan="3">${libelle}</td><td>${montant(valeur)}</td></tr>`;
  const paiement =
    demande.moyensPaiement.length > 0
      ? `<div class="paiement"><strong>Moyens de paiement acceptés</strong><ul>${demande.moyensPaiement.map((m) => `<li>${echapperHtml(m)}</li>`).join("")}</ul></div>`
      : "";
  const signature = blocSignatureHtml(demande.structure, demande.dateDocument);
  const fin = devis
    ? `<div class="accord"><div class="bon"><strong>Bon pour accord</strong><div style="margin-top:12px">Date : ____ / ____ / ________</div><div style="margin-top:12px">Signature du client :</div></div>${signature}</div>`
    : signature;

  return `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapperHtml(titre)}</title>
<style>${reglePageHtml("portrait", identitePiedPage(demande.structure.nomOrganisme, titre))}
${STYLE_COMMUN_HTML}
${STYLE_PIECE}</style>
</head>
<body>
${bandeauHtml(demande.structure, demande.numero, demande.dateDocument)}
<div class="piece"><div><h1>${devis ? "DEVIS" : "FACTURE"}</h1>${infos}</div><div class="client">${blocClient}</div></div>
<table><thead><tr><th>Désignation des travaux</th><th>Surface (m²)</th><th>Prix au m²</th><th>Montant</th></tr></thead>
<tbody>${lignes}${total("Total des travaux", demande.total, true)}${total("Avance reçue", demande.avance)}${total(devis ? "Reste à payer" : "Solde à payer", demande.solde, true)}</tbody></table>
<p class="arrete">${echapperHtml(arreteEnLettres(demande.type, demande.total, demande.devise))}</p>
${!devis && demande.solde === 0 ? '<div class="acquittee">Acquittée</div>' : ""}
${paiement}
${demande.observations ? `<div class="obs">Observations : ${echapperHtml(demande.observations)}</div>` : ""}
${fin}
</body>
</html>`;
}

/** Prints a quote or invoice: its PDF on the mobile host, its HTML page everywhere else. */
export async function imprimerDevisFacture(
  demande: DemandeDevisFacture,
): Promise<ResultatImpression> {
  let html: string;
  let pdfBase64 = "";
  try {
    html = construireImpressionDevisFacture(demande);
    if (detecterHote().type === "mobile") {
      const rendu = await genererDevisFactureBase64(demande);
      if (!rendu.ok) {
        const raison = rendu.message.replace(/^Erreur export PDF : /, "");
        return { ok: false, erreurPreparation: true, message: `Erreur impression : ${raison}` };
      }
      pdfBase64 = rendu.base64;
    }
  } catch (erreur) {
    return {
      ok: false,
      erreurPreparation: true,
      message: `Erreur impression : ${texteErreur(erreur)}`,
    };
  }
  return imprimerPdfOuHtml(pdfBase64, html, titrePiece(demande), "portrait");
}
