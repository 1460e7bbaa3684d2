// Document actions of the module screen against a fake desktop host: what is
// exported (read back from the real PDF with poppler), under which name and
// orientation, and the exact message each action leaves on the status line.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { remplacerSourcesHote } from "../../documents/hote/detectionHote";
import { MemoireContexteModule } from "./memoireContexteModule";
import { trouverModule } from "../../records/catalogue";
import { BaseLocale, genererExemples, utiliserBase } from "../../records/store";
import { proposerRetourAuxCouches } from "../../ui/retour/notificationsRetour";
import { EcranModule } from "./EcranModule";

const chantiers = trouverModule("module1")!;
const dossier = mkdtempSync(join(tmpdir(), "zobrix-ecran-docs-"));
// A reader: documents only read, so every role has them.
const entete = () =>
  screen.getByText(/^\d+ éléments?/).textContent?.replace(" · Lecture seule", "");
const message = () =>
  screen.queryByTestId("message-info-module")?.querySelector("span")?.textContent ?? "";
let restaurer: () => void = () => {};

/** Desktop host that saves under /docs, or refuses every save with `refus`. */
function hoteBureau(refus?: string) {
  const invoquer = vi.fn(async (commande: string, args: Record<string, unknown>) => {
    if (commande !== "enregistrer_fichier_local") return null;
    if (refus) throw new Error(refus);
    return `/docs/${String(args.nomFichier)}`;
  });
  restaurer = remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null });
  return invoquer;
}

function sauvegardes(invoquer: ReturnType<typeof hoteBureau>) {
  return invoquer.mock.calls
    .filter(([commande]) => commande === "enregistrer_fichier_local")
    .map(([, args]) => args as { nomFichier: string; contenuBase64: string });
}

/** Text of a saved PDF, through pdftotext. */
function textePdf(args: { nomFichier: string; contenuBase64: string }): string {
  const chemin = join(dossier, args.nomFichier);
  writeFileSync(chemin, Buffer.from(args.contenuBase64, "base64"));
  return execFileSync("pdftotext", ["-layout", chemin, "-"]).toString();
}

beforeEach(async () => {
  utiliserBase(new BaseLocale(`test-documents-${Math.random()}`));
  MemoireContexteModule.oublierTout();
  localStorage.clear();
  await genererExemples("proprietaire");
});
afterEach(() => {
  cleanup();
  restaurer();
  localStorage.clear();
});

async function ouvrirListe(role = "lecteur") {
  render(<EcranModule config={chantiers} role={role} structure={{ nomOrganisme: "Peintures" }} />);
  await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
}

describe("documents de la liste", { timeout: 30_000 }, () => {
  it("exporte la sélection affichée, dans l'ordre affiché, au nom du module et de l'orientation", async () => {
    const invoquer = hoteBureau();
    await ouvrirListe();
    fireEvent.click(screen.getByRole("checkbox", { name: "Tout sélectionner" }));
    // "couche" hides PNT-CH-002: the selection keeps three ids, the export takes two.
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "couche" } });
    await waitFor(() => expect(entete()).toBe("2 éléments (exemples)"));
    fireEvent.click(screen.getByRole("button", { name: "Exporter PDF sélection" }));
    await waitFor(() => expect(message()).toMatch(/^Fichier enregistré/), { timeout: 20_000 });

    const [sauvee] = sauvegardes(invoquer);
    expect(sauvee.nomFichier).toMatch(/^module1-landscape-\d+\.pdf$/);
    expect(message()).toBe(
      `Fichier enregistré dans : /docs/${sauvee.nomFichier} (Paysage (A4 horizontal))`,
    );
    const texte = textePdf(sauvee);
    expect(texte).toContain("— SÉLECTION");
    expect(texte).toContain("TOTAL (2)");
    expect(texte).not.toContain("PNT-CH-002");
    expect(texte.indexOf("PNT-CH-003")).toBeLessThan(texte.indexOf("PNT-CH-001"));
    expect(texte.indexOf("PNT-CH-003")).toBeGreaterThan(-1);
  });

  it("signale un enregistrement refusé avec le texte de l'hôte, jamais comme un succès", async () => {
    hoteBureau("Création dossier impossible : accès refusé");
    await ouvrirListe();
    fireEvent.click(screen.getByRole("checkbox", { name: "Sélectionner PNT-CH-001" }));
    fireEvent.click(screen.getByRole("button", { name: "Exporter PDF sélection" }));
    await waitFor(() => expect(message()).toMatch(/^Échec/), { timeout: 20_000 });
    expect(message()).toBe(
      "Échec d'enregistrement : Création dossier impossible : accès refusé (Paysage (A4 horizontal))",
    );
  });

  it("fiche vierge : orientation mémorisée des fiches vierges, puis celle de la liste une fois choisie ici", async () => {
    localStorage.setItem(
      "zobrix-doc-orientation-v1",
      JSON.stringify({ liste: "landscape", vierge: "portrait" }),
    );
    const invoquer = hoteBureau();
    await ouvrirListe();
    fireEvent.click(screen.getByTestId("fiche-vierge-module1"));
    await waitFor(() => expect(sauvegardes(invoquer)).toHaveLength(1), { timeout: 20_000 });
    expect(sauvegardes(invoquer)[0].nomFichier).toBe("fiche-vierge-module1-portrait.pdf");
    await waitFor(() =>
      expect(message()).toBe(
        "Fichier enregistré dans : /docs/fiche-vierge-module1-portrait.pdf (Portrait (A4 vertical))",
      ),
    );

    // The list orientation chosen on this screen now rules the blank form, and is stored.
    fireEvent.click(screen.getByTestId("orientation-liste-landscape"));
    expect(JSON.parse(localStorage.getItem("zobrix-doc-orientation-v1") ?? "{}").liste).toBe(
      "landscape",
    );
    fireEvent.click(screen.getByTestId("fiche-vierge-module1"));
    await waitFor(() => expect(sauvegardes(invoquer)).toHaveLength(2), { timeout: 20_000 });
    expect(sauvegardes(invoquer)[1].nomFichier).toBe("fiche-vierge-module1-landscape.pdf");
  });

  it("prévisualise les fiches affichées, suit l'orientation choisie dans l'aperçu, puis se ferme", async () => {
    hoteBureau();
    await ouvrirListe();
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "zzz" } });
    await waitFor(() => expect(entete()).toBe("0 élément"));
    expect(screen.getByTestId("apercu-module1")).toHaveProperty("disabled", true);
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "horizon" } });
    await waitFor(() => expect(entete()).toBe("1 élément (exemples)"));

    fireEvent.click(screen.getByTestId("apercu-module1"));
    const visualiseur = screen.getByTestId("visualiseur-a4-interne");
    expect(visualiseur.getAttribute("aria-label")).toBe(
      `Visualiseur PDF A4 : État — ${chantiers.nom}`,
    );
    const feuille = screen.getByTestId("apercu-feuille-a4");
    expect(feuille.getAttribute("data-orientation")).toBe("landscape");
    expect(feuille.textContent).toContain("PNT-CH-002");
    expect(feuille.textContent).not.toContain("PNT-CH-001");

    fireEvent.click(screen.getByTestId("orientation-apercu-portrait"));
    expect(screen.getByTestId("apercu-feuille-a4").getAttribute("data-orientation")).toBe(
      "portrait",
    );
    expect(screen.getByTestId("orientation-liste-portrait").getAttribute("aria-checked")).toBe(
      "true",
    );
    fireEvent.click(screen.getByTestId("fermer-apercu"));
    expect(screen.queryByTestId("visualiseur-a4-interne")).toBeNull();
  });

  it("mode alignement : s'ouvre sur la première cellule affichée, un clic d'en-tête cible au lieu de trier", async () => {
    await ouvrirListe();
    const bouton = screen.getByTestId("alignement-cellules-module1");
    fireEvent.click(bouton);
    expect(screen.getByTestId("align-cible-label").textContent).toBe(
      "Ligne 1 · N° devis / chantier",
    );
    fireEvent.click(screen.getByTestId("align-h-right"));
    expect(bouton.textContent).toBe("Alignement (1)");
    const premiere = screen.getByTitle("PNT-CH-003");
    expect(premiere.style.textAlign).toBe("right");

    const enteteClient = screen.getByRole("button", { name: /^Client/ });
    expect(enteteClient.title).toBe("Cliquer pour aligner cette colonne");
    fireEvent.click(enteteClient);
    expect(screen.getByTestId("align-cible-label").textContent).toMatch(/^En-tête · Client/);
    expect(enteteClient.closest("th")?.getAttribute("aria-sort")).toBeNull();
    fireEvent.click(screen.getByTestId("align-h-center"));
    expect(enteteClient.closest("th")?.style.textAlign).toBe("center");
    // The column entry reaches every body cell of the column.
    expect(screen.getByTitle(/Bakékolo/).style.textAlign).toBe("center");
    // A body cell is targeted by its place in its row; its own setting leaves the others.
    const lignes = Array.from(document.querySelectorAll(".table-large tbody tr"));
    const cellules = (rang: number) => Array.from(lignes[rang].querySelectorAll("td"));
    const repere = screen.getByTitle(/Bakékolo/);
    const rangRepere = lignes.indexOf(repere.closest("tr")!);
    const colonneClient = cellules(rangRepere).indexOf(repere as HTMLTableCellElement);
    const rangVise = rangRepere === 0 ? 1 : 0;
    const visee = cellules(rangVise)[colonneClient];
    fireEvent.click(visee);
    expect(screen.getByTestId("align-cible-label").textContent).toMatch(
      new RegExp(`^Ligne ${rangVise + 1} · Client`),
    );
    fireEvent.click(screen.getByTestId("align-h-right"));
    expect(visee.style.textAlign).toBe("right");
    expect(repere.style.textAlign).toBe("center");

    fireEvent.click(bouton);
    expect(screen.queryByTestId("barre-alignement-cellules")).toBeNull();
    expect(enteteClient.title).toBe("Cliquer pour trier (double-clic pour aligner)");
  });
});

describe("documents de la fiche", { timeout: 30_000 }, () => {
  it("exporte, imprime, prévisualise et partage la fiche par WhatsApp", async () => {
    const invoquer = hoteBureau();
    await ouvrirListe();
    fireEvent.click(screen.getAllByRole("button", { name: /^Ouvrir / })[0]);
    await screen.findByText("Version 1");

    fireEvent.click(screen.getByTestId("exporter-pdf-fiche-module1"));
    await waitFor(() => expect(message()).toMatch(/^Fichier enregistré/), { timeout: 20_000 });
    const [sauvee] = sauvegardes(invoquer);
    expect(sauvee.nomFichier).toMatch(/^module1-portrait-\d+\.pdf$/);
    expect(textePdf(sauvee)).toContain("PNT-CH-003");

    fireEvent.click(screen.getByTestId("imprimer-module1"));
    await waitFor(() => expect(message()).toMatch(/\(Portrait \(A4 vertical\)\)$/));
    expect(message()).not.toMatch(/^Fichier/);

    fireEvent.click(screen.getByRole("button", { name: "WhatsApp" }));
    await waitFor(() =>
      expect(message()).toBe("WhatsApp ouvert avec le récapitulatif de la fiche."),
    );
    const lien = invoquer.mock.calls.find(([c]) => c === "ouvrir_url_externe")?.[1].url;
    expect(decodeURIComponent(String(lien).split("?text=")[1])).toContain(
      "*Peintures — Chantier peinture*",
    );

    fireEvent.click(within(screen.getByRole("article")).getByRole("button", { name: "Aperçu" }));
    const visualiseur = screen.getByTestId("visualiseur-a4-interne");
    expect(visualiseur.getAttribute("aria-label")).toBe("Visualiseur PDF A4 : Chantier peinture");
    expect(screen.getByTestId("apercu-partager")).toBeTruthy();
  });
});

describe("documents sur téléphone", { timeout: 30_000 }, () => {
  beforeEach(() => {
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 360 });
  });
  afterEach(() => {
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 1024 });
  });

  it("range les outils dans un tiroir refermé par leur usage ; les actions de ligne prévisualisent et impriment la fiche", async () => {
    hoteBureau();
    await ouvrirListe();
    expect(screen.queryByTestId("apercu-module1")).toBeNull();
    const tiroir = screen.getByTestId("btn-outils-mobile");
    expect(tiroir.textContent).toBe("Outils ▾");
    // A back request closes the open drawer before it would leave the module.
    fireEvent.click(tiroir);
    expect(proposerRetourAuxCouches()).toBe(true);
    await waitFor(() => expect(tiroir.textContent).toBe("Outils ▾"));
    expect(proposerRetourAuxCouches()).toBe(false);
    fireEvent.click(tiroir);
    expect(tiroir.textContent).toBe("Outils ▴");
    fireEvent.click(screen.getByTestId("apercu-module1"));
    expect(screen.getByTestId("visualiseur-a4-interne")).toBeTruthy();
    expect(screen.queryByTestId("apercu-module1")).toBeNull();
    expect(tiroir.textContent).toBe("Outils ▾");
    fireEvent.click(screen.getByTestId("fermer-apercu"));

    // Alignment mode shows the wide table on phones too.
    fireEvent.click(tiroir);
    fireEvent.click(screen.getByTestId("alignement-cellules-module1"));
    expect(screen.getByTestId("barre-alignement-cellules")).toBeTruthy();
    expect(screen.queryByTestId("liste-module1")).toBeNull();
    fireEvent.click(tiroir);
    fireEvent.click(screen.getByTestId("alignement-cellules-module1"));
    expect(screen.getByTestId("liste-module1")).toBeTruthy();

    fireEvent.click(screen.getAllByTestId("btn-actions-ligne-module1")[0]);
    fireEvent.click(screen.getByTestId("action-pdf-ligne-module1"));
    expect(screen.queryByTestId("menu-actions-ligne-module1")).toBeNull();
    expect(screen.getByTestId("apercu-feuille-a4").getAttribute("data-orientation")).toBe(
      "portrait",
    );
    expect(screen.getByTestId("visualiseur-a4-interne").getAttribute("aria-label")).toBe(
      "Visualiseur PDF A4 : Chantier peinture",
    );
    fireEvent.click(screen.getByTestId("fermer-apercu"));

    fireEvent.click(screen.getAllByTestId("btn-actions-ligne-module1")[0]);
    fireEvent.click(screen.getByRole("button", { name: "Imprimer A4" }));
    await waitFor(() => expect(message()).toMatch(/\(Portrait \(A4 vertical\)\)$/));
  });
});
