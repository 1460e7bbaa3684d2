// One A4 sheet of the viewer, drawn in HTML from the document request: colour
// stripe, header band, title, table slice, and on the last page the totals,
// signature block; footer on every page.

import type { JSX } from "preact";
import { textesSignature } from "../pdf/blocSignature";
import { identitePiedPage } from "../pdf/definitionTableau";
import { densiteValide, PADDING_HTML } from "../preferences/alignement";
import { libelleOrientation } from "../preferences/geometrie";
import type {
  AlignementCellule,
  AlignementHorizontal,
  DemandeDocumentA4,
  Orientation,
} from "../types";
import { lignesDePage, premiereLigneDePage } from "./pagination";

export interface ProprietesFeuilleA4 {
  demande: DemandeDocumentA4;
  orientation: Orientation;
  typeDocument: string;
  page: number;
  nombrePages: number;
}

function styleCellule(
  entree: AlignementCellule | undefined,
  hColonne: AlignementHorizontal | undefined,
  densite: unknown,
): JSX.CSSProperties {
  return {
    textAlign: entree?.h ?? hColonne ?? "left",
    verticalAlign: entree?.v ?? "middle",
    padding: PADDING_HTML[densiteValide(entree?.pad ?? densite)],
  };
}

export function FeuilleA4({
  demande,
  orientation,
  typeDocument,
  page,
  nombrePages,
}: ProprietesFeuilleA4) {
  const structure = demande.structure ?? {};
  const court = orientation === "landscape" ? "Paysage" : "Portrait";
  const dimensions = orientation === "landscape" ? "(297 × 210 mm)" : "(210 × 297 mm)";
  const n = demande.entetes.length;
  const alignements = demande.alignements ?? [];
  const densite = demande.densiteTableau;
  const derniere = page >= nombrePages - 1;
  const debut = premiereLigneDePage(page, orientation);
  const lignes = lignesDePage(demande.lignes ?? [], page, orientation);
  const fiche = typeDocument === "fiche";
  const signature = textesSignature(structure, demande.dateDocument);
  const meta = [
    structure.mentionsDroite ?? "",
    demande.reference ? `Réf. : ${demande.reference}` : "",
    `Date : ${demande.dateDocument}`,
    `Format : A4 ${court}`,
  ]
    .filter((ligne) => ligne !== "")
    .join("\n");

  return (
    <div
      class={`doc-feuille ${orientation}`}
      data-testid="apercu-feuille-a4"
      data-orientation={orientation}
    >
      <div class="doc-feuille-bande" />
      <div class="doc-feuille-entete" data-testid="doc-a4-header-3col">
        <div>
          <div class="doc-feuille-org">{structure.nomOrganisme}</div>
          {(structure.niveaux ?? []).map((niveau, i) => (
            <div class="doc-feuille-niveau" key={i}>
              {niveau}
            </div>
          ))}
        </div>
        <div class="doc-feuille-logo">
          {structure.afficherLogo && structure.logoDataUrl ? (
            <img src={structure.logoDataUrl} alt="Logo entreprise" />
          ) : null}
        </div>
        <div class="doc-feuille-meta">{meta}</div>
      </div>
      <div class="doc-feuille-titre">{demande.titre}</div>
      <div class="doc-feuille-sous-titre">
        Format {libelleOrientation(orientation)} {dimensions}
        {n > 0 ? ` · ${n} colonnes` : ""}
      </div>
      {n > 0 && (
        <table class="doc-feuille-table">
          <thead>
            <tr>
              {demande.entetes.map((texte, c) => (
                <th
                  key={c}
                  style={styleCellule(demande.alignementsEntetes?.[c], alignements[c], densite)}
                >
                  {texte}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {lignes.map((ligne, r) => (
              <tr key={debut + r} class={(debut + r) % 2 === 1 ? "zebre" : undefined}>
                {Array.from({ length: n }, (_, c) => (
                  <td
                    key={c}
                    class={fiche && (c === 0 || c === 2) ? "rubrique" : undefined}
                    style={styleCellule(
                      demande.alignementsCellules?.[debut + r]?.[c],
                      alignements[c],
                      densite,
                    )}
                  >
                    {ligne?.[c] ?? ""}
                  </td>
                ))}
              </tr>
            ))}
            {derniere && demande.ligneTotaux && demande.ligneTotaux.length > 0 && (
              <tr class="totaux">
                {Array.from({ length: n }, (_, c) => (
                  <td
                    key={c}
                    style={{
                      textAlign: alignements[c] ?? (c === 0 ? "left" : "right"),
                      padding: PADDING_HTML[densiteValide(densite)],
                    }}
                  >
                    {demande.ligneTotaux?.[c] ?? ""}
                  </td>
                ))}
              </tr>
            )}
          </tbody>
        </table>
      )}
      {derniere && (
        <div class="doc-feuille-signature">
          <div class="doc-signature-lieu">{signature.faitA}</div>
          <div class="doc-signature-fonction">{signature.fonction}</div>
          {signature.signatureDataUrl || signature.cachetDataUrl ? (
            <>
              <div class="doc-signature-images">
                {signature.signatureDataUrl && (
                  <img class="signature" src={signature.signatureDataUrl} alt="Signature" />
                )}
                {signature.cachetDataUrl && (
                  <img class="cachet" src={signature.cachetDataUrl} alt="Cachet" />
                )}
              </div>
              <div class="doc-signature-importee">Signature importée</div>
            </>
          ) : (
            <div class="doc-signature-vide">Signature et cachet</div>
          )}
          {(structure.signataireNom ?? "").trim() !== "" && (
            <div class="doc-signature-nom">{signature.ligneNom}</div>
          )}
        </div>
      )}
      <div class="doc-feuille-pied">
        <span>{identitePiedPage(structure.nomOrganisme, String(demande.titre ?? ""))}</span>
        <strong>
          Page {page + 1} sur {nombrePages}
        </strong>
      </div>
    </div>
  );
}
