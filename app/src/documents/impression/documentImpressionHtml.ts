// The standalone HTML page sent to the print dialog: same header band, title,
// table and signature block as the PDF, laid out by the browser. Every text from
// the request or the organisation is escaped; image data URLs go in as they are.

import { textesSignature } from "../pdf/blocSignature";
import { densiteValide, PADDING_HTML } from "../preferences/alignement";
import { geometriePage } from "../preferences/geometrie";
import type {
  AlignementCellule,
  DemandeDocumentA4,
  Orientation,
  StructureDocument,
} from "../types";

/** & < > and " replaced by their entities, in that order; a missing value gives "". */
export function echapperHtml(valeur: unknown): string {
  if (valeur === null || valeur === undefined) return "";
  return String(valeur)
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;");
}

/** Image sources are data URLs chosen in the settings; a quote would end the attribute, so it is escaped too. */
function sourceImage(dataUrl: string): string {
  return dataUrl.replace(/"/g, "%22");
}

function styleCellule(h: string, v: string, densite: unknown): string {
  return `text-align:${h};vertical-align:${v};padding:${PADDING_HTML[densiteValide(densite)]}`;
}

function styleDepuisEntree(
  entree: AlignementCellule | undefined,
  hColonne: string | undefined,
  densiteTableau: unknown,
): string {
  return styleCellule(
    entree?.h ?? hColonne ?? "left",
    entree?.v ?? "middle",
    entree?.pad ?? densiteTableau,
  );
}

/** Page body, organisation band and signature block, shared by every printed document. */
export const STYLE_COMMUN_HTML = `body{font-family:Inter,Arial,sans-serif;color:#111318;background:#fff;margin:0;padding:0;print-color-adjust:exact;-webkit-print-color-adjust:exact}
.hdr{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;align-items:center;padding-bottom:12px;border-bottom:2px solid #1D3F91;margin-bottom:16px}
.org{font-weight:800;color:#1D3F91;font-size:15px}
.meta{text-align:right;font-size:11.5px;color:#334155;white-space:pre-line}
.sign{margin-top:24px;margin-left:auto;width:270px;text-align:center;font-size:12px;page-break-inside:avoid;break-inside:avoid}`;

function feuilleDeStyle(o: Orientation): string {
  const taille = o === "landscape" ? 11 : 12;
  return `${reglePageHtml(o)}
${STYLE_COMMUN_HTML}
h1{text-align:center;font-size:16px;text-transform:uppercase;margin:0 0 14px}
table{width:100%;border-collapse:collapse;border:1pt solid #64748B;font-size:${taille}px;table-layout:auto}
thead{display:table-header-group}
tr{page-break-inside:avoid;break-inside:avoid}
thead th{background:#1D3F91;color:#fff;padding:6px 7px;border:0.75pt solid #93A8D8;overflow-wrap:break-word;word-break:normal}
tbody td{padding:6px 7px;border:0.75pt solid #94A3B8;overflow-wrap:break-word;word-break:normal}
tbody tr:nth-child(even) td{background:#F8FAFC}
tr.tot td{background:#E4E7EC}
tfoot{display:table-footer-group}
tfoot td.ftr{border:0;padding:8px 0 0;text-align:right;font-size:10.5px;color:#5A6070;background:#fff}`;
}

/** The organisation's signature block ("Fait à …", function, images or room to sign, name). */
export function blocSignatureHtml(structure: StructureDocument, dateDocument: string): string {
  const t = textesSignature(structure, dateDocument);
  const parties = [
    `<div>${echapperHtml(t.faitA)}</div>`,
    `<div style="font-weight:700;margin-top:4px">${echapperHtml(t.fonction)}</div>`,
  ];
  if (t.signatureDataUrl || t.cachetDataUrl) {
    const images = [
      t.signatureDataUrl
        ? `<img src="${sourceImage(t.signatureDataUrl)}" alt="Signature" style="max-height:66px;max-width:130px;object-fit:contain">`
        : "",
      t.cachetDataUrl
        ? `<img src="${sourceImage(t.cachetDataUrl)}" alt="Cachet" style="max-height:76px;max-width:76px;object-fit:contain">`
        : "",
    ].join("");
    parties.push(
      `<div style="display:flex;justify-content:center;align-items:center;gap:12px;margin:8px 0">${images}</div>`,
    );
    parties.push(
      `<div style="font-size:10px;color:#64748B;font-style:italic">Signature importée</div>`,
    );
  } else {
    parties.push(
      `<div style="font-size:11px;color:#64748B;margin:26px 0 34px">Signature et cachet</div>`,
    );
  }
  if (t.ligneNom)
    parties.push(
      `<div style="font-weight:800;color:#1D3F91;margin-top:6px">${echapperHtml(t.ligneNom)}</div>`,
    );
  return `<div class="sign">${parties.join("")}</div>`;
}

/** The organisation band: colour strip, name, logo, legal lines with reference and date. */
export function bandeauHtml(
  structure: StructureDocument,
  reference: string | undefined,
  dateDocument: string,
): string {
  const logo =
    structure.afficherLogo && structure.logoDataUrl
      ? `<img src="${sourceImage(structure.logoDataUrl)}" alt="Logo" style="max-height:54px;max-width:110px;object-fit:contain">`
      : "";
  let meta = echapperHtml(structure.mentionsDroite);
  if (reference) meta += `<br>Réf. : ${echapperHtml(reference)}`;
  meta += `<br>Date : ${echapperHtml(dateDocument)}`;
  return `<div style="height:5px;background:linear-gradient(90deg, #1D3F91 0%, #1D3F91 74%, #E8A808 74%, #E8A808 100%);margin-bottom:10px"></div>
<div class="hdr"><div class="org">${echapperHtml(structure.nomOrganisme)}</div><div style="text-align:center">${logo}</div><div class="meta">${meta}</div></div>`;
}

/**
 * Page rule with the page number in the bottom margin ("Page n / N"), counted by the
 * print engine itself, and `identite` at the left when given; an engine without
 * page-margin boxes prints neither.
 */
export function reglePageHtml(o: Orientation, identite = ""): string {
  const g = geometriePage(o);
  const police = "font-family:Inter,Arial,sans-serif;font-size:9px;color:#5A6070";
  const gauche = identite ? `@bottom-left{content:${chaineCss(identite)};${police}}` : "";
  return `@page{size:A4 ${o};margin:${g.margeCssMm}mm;@bottom-right{content:"Page " counter(page) " / " counter(pages);${police}}${gauche}}`;
}

/** A CSS string literal of any text: quotes, backslashes, line ends and "<" (which could close the style element) as escapes. */
export function chaineCss(texte: string): string {
  return `"${texte.replace(/[\\"<>\r\n]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `)}"`;
}

/** Complete UTF-8 HTML page of a request, ready for the print dialog. */
export function construireDocumentImpressionHtml(demande: DemandeDocumentA4): string {
  const o: Orientation = demande.orientation === "landscape" ? "landscape" : "portrait";
  const structure = demande.structure ?? {};
  const alignements = demande.alignements ?? [];
  const densite = demande.densiteTableau;
  const n = demande.entetes.length;

  const entetes = demande.entetes
    .map(
      (texte, c) =>
        `<th style="${styleDepuisEntree(demande.alignementsEntetes?.[c], alignements[c], densite)}">${echapperHtml(texte)}</th>`,
    )
    .join("");
  const lignes = (demande.lignes ?? [])
    .map((ligne, r) => {
      const cellules = Array.from({ length: n }, (_, c) => {
        const style = styleDepuisEntree(
          demande.alignementsCellules?.[r]?.[c],
          alignements[c],
          densite,
        );
        return `<td style="${style}">${echapperHtml(ligne?.[c])}</td>`;
      });
      return `<tr>${cellules.join("")}</tr>`;
    })
    .join("");
  const totaux =
    demande.ligneTotaux && demande.ligneTotaux.length > 0
      ? `<tr class="tot">${Array.from(
          { length: n },
          (_, c) =>
            `<td style="${styleCellule(alignements[c] ?? "left", "middle", densite)}"><strong>${echapperHtml(demande.ligneTotaux?.[c])}</strong></td>`,
        ).join("")}</tr>`
      : "";

  // Repeated at the foot of every printed page by the table footer; the page number
  // is the print engine's own (it alone knows how many pages there are).
  const piedImpression = [structure.nomOrganisme?.trim(), demande.titre]
    .filter(Boolean)
    .join(" · ");

  return `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapperHtml(demande.titre)}</title>
<style>${feuilleDeStyle(o)}</style>
</head>
<body>
${bandeauHtml(structure, demande.reference, demande.dateDocument)}
<h1>${echapperHtml(demande.titre)}</h1>
<table><thead><tr>${entetes}</tr></thead><tbody>${lignes}${totaux}</tbody><tfoot><tr><td class="ftr" colspan="${Math.max(1, n)}">${echapperHtml(piedImpression)}</td></tr></tfoot></table>
${demande.signable ? blocSignatureHtml(structure, demande.dateDocument) : ""}
</body>
</html>`;
}
