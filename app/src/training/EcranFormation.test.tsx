import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CatalogueModules } from "../records/catalogue";
import type { DefinitionModule } from "../records/catalogue/types";
import { enregistrerFiche, type BaseLocale } from "../records/store";
import { nouvelleBaseDeTest } from "../records/store/testBase";
import { questionsModule } from "./banqueQuestions";
import { EcranAide } from "./EcranAide";
import { EcranFormation } from "./EcranFormation";
import { enregistrerProgression } from "./progressionStockee";

const genererCertificat = vi.fn();
vi.mock("../documents/certificat/genererCertificat", () => ({
  genererCertificat: (...args: unknown[]) => genererCertificat(...args),
}));

let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  genererCertificat.mockReset();
});
afterEach(() => {
  cleanup();
  base.close();
});

const apprenant = { id: "compte-1", nom: "Awa Diallo" };
const module1 = CatalogueModules[0];

function afficherFormation() {
  const entrainer = vi.fn();
  render(<EcranFormation modules={CatalogueModules} apprenant={apprenant} entrainer={entrainer} />);
  return entrainer;
}

/** Answers the open quiz: the first `justes` questions right, the rest wrong, `total` answered. */
function repondre(justes: number, total = 5) {
  const quiz = within(screen.getByTestId("quiz-formation"));
  questionsModule(module1)
    .slice(0, total)
    .forEach((q, i) => {
      const index = i < justes ? q.bonneIndex : (q.bonneIndex + 1) % 3;
      fireEvent.click(quiz.getByLabelText(q.options[index]));
    });
  fireEvent.click(quiz.getByTestId("soumettre-quiz-formation"));
}

describe("training screen", () => {
  it("passes a module, keeps the best note and unlocks its certificate", async () => {
    afficherFormation();
    await screen.findByTestId("carte-formation-module1");
    const carte = () => within(screen.getByTestId("carte-formation-module1"));
    expect(carte().getByText("À commencer")).toBeTruthy();

    fireEvent.click(screen.getByTestId("evaluer-module1"));
    repondre(4, 4);
    expect(screen.getByTestId("statut-formation").textContent).toContain(
      "Répondez à l'ensemble des 5 questions",
    );
    expect(await base.formation.count()).toBe(0);

    repondre(5);
    await waitFor(() =>
      expect(screen.getByTestId("statut-formation").textContent).toContain(
        "20/20 (5/5 bonnes réponses). Certificat officiel débloqué !",
      ),
    );
    expect(screen.queryByTestId("quiz-formation")).toBeNull();
    expect(carte().getByText("Réussi")).toBeTruthy();

    fireEvent.click(screen.getByTestId("evaluer-module1"));
    repondre(2);
    await waitFor(() =>
      expect(screen.getByTestId("statut-formation").textContent).toContain("Note obtenue : 8/20"),
    );
    expect(carte().getByText(/Note : 20\/20/)).toBeTruthy();

    genererCertificat.mockResolvedValue({ ok: false, message: "" });
    fireEvent.click(screen.getByTestId("certificat-module1"));
    const dialogue = within(screen.getByRole("dialog", { name: "Titre officiel ZOBRIX" }));
    expect(dialogue.getByText("Certificat de réussite ZOBRIX")).toBeTruthy();
    fireEvent.click(dialogue.getByTestId("telecharger-titre-pdf"));
    await waitFor(() => expect(dialogue.getByText("Échec de l'export PDF.")).toBeTruthy());
    expect(genererCertificat).toHaveBeenCalledWith(
      expect.objectContaining({ typeTitre: "certificat", apprenant: "Awa Diallo", note: 20 }),
    );
  });

  it("shows the diploma only once all five modules are passed, with a stable reference", async () => {
    const passer = (id: string, date: string) =>
      enregistrerProgression(apprenant.id, apprenant.nom, id, {
        note: 16,
        reference: `CERT-${id}`,
        dateReussite: date,
        dateDelivrance: date,
      });
    for (const m of CatalogueModules.slice(0, 4)) await passer(m.id, "02/02/2026");
    afficherFormation();
    await screen.findByText(/4 module\(s\) réussi\(s\) sur 5/);
    expect(screen.queryByTestId("carte-diplome")).toBeNull();
    cleanup();

    await passer("module5", "09/02/2026");
    afficherFormation();
    const ouvrir = async () => {
      fireEvent.click(await screen.findByText("Ouvrir le diplôme officiel ZOBRIX"));
      const dialogue = within(await screen.findByRole("dialog"));
      const reference = dialogue.getByText("Réf. :").parentElement?.textContent;
      expect(dialogue.getAllByText(/09\/02\/2026/).length).toBeGreaterThan(0);
      fireEvent.click(dialogue.getByText("Fermer"));
      return reference;
    };
    const premiere = await ouvrir();
    expect(premiere).toMatch(/DIPL-PNT-\d{4}/);
    expect(await ouvrir()).toBe(premiere);
  });

  it("shows the store's message when the progress cannot be written", async () => {
    vi.spyOn(base.formation, "put").mockRejectedValue(new Error("disque"));
    afficherFormation();
    fireEvent.click(await screen.findByTestId("evaluer-module1"));
    repondre(5);
    await waitFor(() =>
      expect(screen.getByTestId("statut-formation").textContent).toContain(
        "Enregistrement de la progression impossible : la base locale a signalé une erreur. Aucune donnée n'a été modifiée.",
      ),
    );
    expect(screen.getByTestId("statut-formation").textContent).not.toContain("débloqué");
  });

  it("counts practice records, which stay out of the journal", async () => {
    await enregistrerFiche(module1.table, { nom_client: "Essai" }, "awa", true);
    const entrainer = afficherFormation();
    const carte = within(await screen.findByTestId("carte-formation-module1"));
    await waitFor(() => expect(carte.getByText(/Fiches d'entraînement créées : 1/)).toBeTruthy());
    expect(await base.journal.count()).toBe(0);
    fireEvent.click(carte.getByText("S'entraîner en mode formation"));
    expect(entrainer).toHaveBeenCalledWith("module1");
  });
});

describe("help screen", () => {
  it("builds a topic from a module without documents or required fields", () => {
    const inventaire: DefinitionModule = {
      ...module1,
      id: "module9",
      nom: "Inventaire d'essai",
      nomCourt: "Essai",
      documents: [],
      champs: ["Alpha", "Bêta", "Gamma", "Delta", "Epsilon"].map((libelle, i) => ({
        cle: `c${i}`,
        libelle,
        type: "texte" as const,
      })),
    };
    const ouvrirModule = vi.fn();
    render(
      <EcranAide modules={[inventaire]} ouvrirModule={ouvrirModule} ouvrirFormation={vi.fn()} />,
    );
    expect(screen.getByText(/Travail 100 % hors ligne/)).toBeTruthy();
    fireEvent.click(screen.getByText("Essai"));
    const page = within(screen.getByTestId("aide-module9"));
    expect(page.getByText("Document A4")).toBeTruthy();
    expect(
      page.getByText("Renseignez les champs obligatoires : Alpha, Bêta, Gamma, Delta."),
    ).toBeTruthy();
    fireEvent.click(page.getByText("Ouvrir Inventaire d'essai"));
    expect(ouvrirModule).toHaveBeenCalledWith("module9");
  });
});
