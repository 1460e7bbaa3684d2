import { describe, expect, it } from "vitest";
import type { DemandeDocumentA4 } from "../types";
import { construireDocumentImpressionHtml, echapperHtml } from "./documentImpressionHtml";

function demande(partiel: Partial<DemandeDocumentA4> = {}): DemandeDocumentA4 {
  return {
    titre: "État — Devis",
    dateDocument: "14/12/2026",
    structure: {
      nomOrganisme: "Peintures & Fils",
      niveaux: ["Agence Nord"],
      mentionsDroite: "République du Congo",
    },
    entetes: ["N°", "Client", "Montant"],
    lignes: [
      ["1", "<script>alert(1)</script>", "10 FCFA"],
      ["2", 'Dupont "le jeune"', "20 FCFA"],
    ],
    ligneTotaux: ["TOTAL (2)", "", "30 FCFA"],
    alignements: ["center", "left", "right"],
    signable: true,
    ...partiel,
  };
}

function analyser(html: string): Document {
  return new DOMParser().parseFromString(html, "text/html");
}

describe("print document", () => {
  it("escapes every text so markup prints as text", () => {
    expect(echapperHtml(`a&b<c>"d"`)).toBe("a&amp;b&lt;c&gt;&quot;d&quot;");
    expect(echapperHtml(undefined)).toBe("");
    const html = construireDocumentImpressionHtml(
      demande({ titre: "<i>Titre</i>", reference: "R<1>" }),
    );
    expect(html).not.toContain("<script>");
    const doc = analyser(html);
    expect(doc.querySelector("script")).toBeNull();
    expect(doc.querySelectorAll("tbody tr")[0].children[1].textContent).toBe(
      "<script>alert(1)</script>",
    );
    expect(doc.querySelector("title")?.textContent).toBe("<i>Titre</i>");
    expect(doc.querySelector("h1")?.textContent).toBe("<i>Titre</i>");
    expect(doc.querySelector(".meta")?.innerHTML).toBe(
      "République du Congo<br>Réf. : R&lt;1&gt;<br>Date : 14/12/2026",
    );
  });

  it("keeps an image URL inside its attribute", () => {
    const html = construireDocumentImpressionHtml(
      demande({
        structure: {
          afficherLogo: true,
          logoDataUrl: 'data:image/png;base64,AA" onerror="alert(1)',
        },
      }),
    );
    const img = analyser(html).querySelector(".hdr img");
    expect(img?.getAttribute("onerror")).toBeNull();
    expect(img?.getAttribute("alt")).toBe("Logo");
  });

  it("lays out header band, table, totals, signature and a fixed footer", () => {
    const doc = analyser(construireDocumentImpressionHtml(demande({ orientation: "landscape" })));
    expect(doc.documentElement.lang).toBe("fr");
    expect(doc.querySelector(".org")?.textContent).toBe("Peintures & Fils");
    expect(doc.body.textContent).not.toContain("Agence Nord");
    expect(doc.querySelectorAll("thead th")).toHaveLength(3);
    const totaux = doc.querySelector("tr.tot") as HTMLElement;
    expect(Array.from(totaux.querySelectorAll("strong")).map((s) => s.textContent)).toEqual([
      "TOTAL (2)",
      "",
      "30 FCFA",
    ]);
    expect(doc.querySelector(".sign")?.textContent).toContain("Signature et cachet");
    // The identity repeats at the foot of every printed page; the page number is left to
    // the print engine's page counter (never a fixed "Page 1 / 1" in the body).
    const pied = doc.querySelector("tfoot td.ftr");
    expect(pied?.textContent).toBe(`Peintures & Fils · ${demande({}).titre}`);
    expect(pied?.getAttribute("colspan")).toBe("3");
    expect(doc.body.textContent).not.toMatch(/Page \d/);
    const style = doc.querySelector("style")?.textContent ?? "";
    expect(style).toContain(
      '@page{size:A4 landscape;margin:10mm;@bottom-right{content:"Page " counter(page) " / " counter(pages);',
    );
    expect(style).toContain("font-size:11px");
    expect(style).toContain("thead{display:table-header-group}");
    expect(style).toContain("tfoot{display:table-footer-group}");
  });

  it("styles each cell from its own entry, the column, then the table density", () => {
    const doc = analyser(
      construireDocumentImpressionHtml(
        demande({
          densiteTableau: "compact",
          alignementsEntetes: [{ h: "right", v: "top", pad: "confort" }],
          alignementsCellules: [[{}, { h: "center", v: "bottom" }]],
        }),
      ),
    );
    const th = doc.querySelectorAll("thead th");
    expect(th[0].getAttribute("style")).toBe(
      "text-align:right;vertical-align:top;padding:14px 16px",
    );
    expect(th[1].getAttribute("style")).toBe(
      "text-align:left;vertical-align:middle;padding:6px 9px",
    );
    const premiere = doc.querySelectorAll("tbody tr")[0].children;
    expect(premiere[1].getAttribute("style")).toBe(
      "text-align:center;vertical-align:bottom;padding:6px 9px",
    );
    expect(premiere[2].getAttribute("style")).toBe(
      "text-align:right;vertical-align:middle;padding:6px 9px",
    );
    expect(doc.querySelector("tr.tot td")?.getAttribute("style")).toBe(
      "text-align:center;vertical-align:middle;padding:6px 9px",
    );
  });

  it("leaves an empty first meta line without mentions and no signature when not signable", () => {
    const doc = analyser(
      construireDocumentImpressionHtml(
        demande({ structure: {}, signable: false, ligneTotaux: [] }),
      ),
    );
    expect(doc.querySelector(".meta")?.innerHTML).toBe("<br>Date : 14/12/2026");
    expect(doc.querySelector(".sign")).toBeNull();
    expect(doc.querySelector("tr.tot")).toBeNull();
    expect(doc.querySelector(".ftr")?.textContent).toBe(demande({}).titre);
  });
});
