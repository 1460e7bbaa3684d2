import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { remplacerSourcesHote } from "../hote/detectionHote";
import { VisualiseurA4, type ProprietesVisualiseurA4 } from "./VisualiseurA4";

let restaurer: () => void = () => {};
afterEach(() => {
  cleanup();
  restaurer();
});

function proprietes(partiel: Partial<ProprietesVisualiseurA4> = {}): ProprietesVisualiseurA4 {
  return {
    titre: "État — Devis",
    dateDocument: "14/12/2026",
    structure: { nomOrganisme: "Peintures du Fleuve", villeSignature: "Brazzaville" },
    orientation: "portrait",
    typeDocument: "liste",
    entetes: ["N°", "Client"],
    lignes: Array.from({ length: 17 }, (_, i) => [`N${i + 1}`, `<b>Client ${i + 1}</b>`]),
    ligneTotaux: ["TOTAL (17)", ""],
    onChangerOrientation: vi.fn(),
    onImprimer: vi.fn(),
    onTelechargerPdf: vi.fn(),
    onFermer: vi.fn(),
    ...partiel,
  };
}

describe("A4 viewer", () => {
  it("pages 17 portrait rows as 16 + 1 with totals and signature on the last page only", () => {
    render(<VisualiseurA4 {...proprietes()} />);
    expect(screen.getByTestId("doc-page-ind").textContent).toBe("Page 1 / 2");
    expect(screen.getByTestId("doc-page-prec")).toHaveProperty("disabled", true);
    const feuille = screen.getByTestId("apercu-feuille-a4");
    expect(feuille.querySelectorAll("tbody tr")).toHaveLength(16);
    expect(feuille.textContent).not.toContain("TOTAL (17)");
    expect(feuille.textContent).not.toContain("Fait à");
    expect(feuille.textContent).toContain("<b>Client 1</b>");
    // Every sheet says who issued it and which document it is, beside its number.
    const pied = feuille.querySelector(".doc-feuille-pied")!.textContent;
    expect(pied).toBe("Peintures du Fleuve · État — DevisPage 1 sur 2");
    fireEvent.click(screen.getByTestId("doc-page-suiv"));
    const derniere = screen.getByTestId("apercu-feuille-a4");
    expect(derniere.querySelectorAll("tbody tr")).toHaveLength(2);
    expect(derniere.textContent).toContain("TOTAL (17)");
    expect(derniere.textContent).toContain("Fait à Brazzaville, le 14/12/2026");
    expect(derniere.querySelector(".doc-feuille-pied")!.textContent).toBe(
      "Peintures du Fleuve · État — DevisPage 2 sur 2",
    );
    expect(derniere.textContent).not.toContain("A4 Portrait ·");
    expect(screen.getByTestId("doc-page-suiv")).toHaveProperty("disabled", true);
  });

  it("goes back to the first page when the orientation changes", () => {
    const { rerender } = render(<VisualiseurA4 {...proprietes()} />);
    fireEvent.click(screen.getByTestId("doc-page-suiv"));
    rerender(<VisualiseurA4 {...proprietes({ orientation: "landscape" })} />);
    expect(screen.getByTestId("doc-page-ind").textContent).toBe("Page 1 / 2");
    expect(screen.getByTestId("apercu-feuille-a4").getAttribute("data-orientation")).toBe(
      "landscape",
    );
    expect(screen.getByTestId("apercu-feuille-a4").querySelectorAll("tbody tr")).toHaveLength(10);
  });

  it("zooms by steps up to 200 % in manual mode", () => {
    render(<VisualiseurA4 {...proprietes()} />);
    for (let i = 0; i < 20; i += 1) fireEvent.click(screen.getByTestId("doc-zoom-plus"));
    expect(screen.getByTestId("doc-zoom-pct").textContent).toBe("200 %");
    expect(screen.getByTestId("doc-zoom-fit").className).not.toContain("actif");
    for (let i = 0; i < 20; i += 1) fireEvent.click(screen.getByTestId("doc-zoom-moins"));
    expect(screen.getByTestId("doc-zoom-pct").textContent).toBe("20 %");
  });

  it("keeps the frame without a table when there are no headers", () => {
    render(<VisualiseurA4 {...proprietes({ entetes: [], lignes: [], ligneTotaux: [] })} />);
    const feuille = screen.getByTestId("apercu-feuille-a4");
    expect(feuille.querySelector("table")).toBeNull();
    expect(feuille.textContent).toContain("Format Portrait (A4 vertical) (210 × 297 mm)");
    expect(feuille.textContent).not.toContain("colonnes");
    expect(feuille.textContent).toContain("Signature et cachet");
  });

  it("shows a status while printing, closes on Escape and offers share only when possible", async () => {
    let terminer: () => void = () => {};
    const onImprimer = vi.fn(() => new Promise<void>((r) => (terminer = r)));
    const onFermer = vi.fn();
    render(
      <VisualiseurA4
        {...proprietes({ onImprimer, onFermer, statutOperation: "Dernier message" })}
      />,
    );
    expect(screen.getByRole("status").textContent).toBe("Dernier message");
    fireEvent.click(screen.getByTestId("apercu-imprimer"));
    expect(screen.getByRole("status").textContent).toBe(
      "Ouverture de la boîte d'impression A4 Portrait…",
    );
    terminer();
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("Dernier message"));
    expect(screen.queryByTestId("apercu-partager")).toBeNull();
    expect(screen.queryByTestId("apercu-ouvrir-externe")).toBeNull();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onFermer).toHaveBeenCalledOnce();
    expect(screen.getByRole("dialog", { name: "Visualiseur PDF A4 : État — Devis" })).toBeTruthy();
  });

  it("shares the generated PDF through the bridge, and reports a failed generation", async () => {
    const invoquer = vi.fn(async () => "/docs/ZOBRIX Diveviz Evorarir Edi/module1-portrait.pdf");
    restaurer = remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null });
    const genererPdfBase64 = vi.fn(async () => ({ ok: true as const, base64: "QUJD" }));
    const { rerender } = render(
      <VisualiseurA4
        {...proprietes({ genererPdfBase64, nomFichierPdf: "module1-portrait.pdf" })}
      />,
    );
    fireEvent.click(screen.getByTestId("apercu-partager"));
    await waitFor(() =>
      expect(screen.getByRole("status").textContent).toBe(
        "Fichier prêt à partager : /docs/ZOBRIX Diveviz Evorarir Edi/module1-portrait.pdf",
      ),
    );
    expect(invoquer).toHaveBeenCalledWith(
      "enregistrer_fichier_local",
      expect.objectContaining({ nomFichier: "module1-portrait.pdf" }),
    );
    rerender(
      <VisualiseurA4
        {...proprietes({ genererPdfBase64: async () => ({ ok: false, message: "x" }) })}
      />,
    );
    fireEvent.click(screen.getByTestId("apercu-partager"));
    await waitFor(() =>
      expect(screen.getByRole("status").textContent).toBe("Partage PDF impossible."),
    );
  });

  it("shows the mobile host's page images of the real PDF", async () => {
    const page = { dataUrl: "data:image/png;base64,AA", widthPx: 1200, heightPx: 1697 };
    restaurer = remplacerSourcesHote({
      invoquerBureau: () => null,
      pluginMobile: () => ({
        saveFile: vi.fn(),
        printPdf: vi.fn(),
        openWhatsApp: vi.fn(),
        renderPdfPages: async () => ({ pages: [page, page, page] }),
      }),
    });
    render(
      <VisualiseurA4
        {...proprietes({ genererPdfBase64: async () => ({ ok: true, base64: "QUJD" }) })}
      />,
    );
    await waitFor(() => expect(screen.getByTestId("apercu-page-pdf-native")).toBeTruthy());
    expect(
      screen
        .getByTestId("visualiseur-a4-interne")
        .querySelector("[data-pdf-source]")
        ?.getAttribute("data-pdf-source"),
    ).toBe("native-pdfrenderer");
    expect(screen.getByTestId("doc-page-ind").textContent).toBe("Page 1 / 3");
    expect(screen.getByTestId("apercu-page-pdf-native").getAttribute("alt")).toBe(
      "Page PDF 1 sur 3 — État — Devis",
    );
  });
});
