import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CatalogueModules } from "../records/catalogue";
import type { DefinitionModule } from "../records/catalogue/types";
import { nouvelleBaseDeTest } from "../records/store/testBase";
import type { BaseLocale } from "../records/store";
import { champRepere, documentRepere, questionsModule } from "./banqueQuestions";
import {
  corrigerEvaluation,
  dateDiplome,
  MESSAGE_REPONSES_INCOMPLETES,
  messageResultat,
  progressionApresEvaluation,
} from "./notation";
import { enregistrerProgression, lireProgressions, referenceDiplome } from "./progressionStockee";

const module1 = CatalogueModules[0];
const questions = questionsModule(module1);

/** Answers with the first `justes` questions right and the others wrong. */
function reponses(justes: number, total = 5): Record<string, number> {
  const r: Record<string, number> = {};
  questions.slice(0, total).forEach((q, i) => {
    r[q.id] = i < justes ? q.bonneIndex : (q.bonneIndex + 1) % 3;
  });
  return r;
}

describe("scoring", () => {
  it.each([
    [3, 12, false],
    [4, 16, true],
    [5, 20, true],
    [0, 0, false],
  ])("%i right answers give %i/20", (justes, note, reussi) => {
    const c = corrigerEvaluation(questions, reponses(justes));
    expect(c).toEqual({ ok: true, bonnes: justes, note });
    expect(messageResultat(module1.nom, justes, note).includes("débloqué")).toBe(reussi);
  });

  it("refuses a quiz with fewer than five answers", () => {
    expect(corrigerEvaluation(questions, reponses(4, 4))).toEqual({
      ok: false,
      message: MESSAGE_REPONSES_INCOMPLETES,
    });
  });

  it("puts the module's own values in the questions", () => {
    expect(questions[0].options[0]).toBe("Chantier peinture");
    expect(questions[1].options[1]).toBe("N° devis / chantier");
    expect(questions[2].options[1]).toBe("Devis officiel et facture chantier peinture bâtiment A4");
    const nu: DefinitionModule = { ...module1, nom: "Essai", champs: [], documents: [] };
    expect(champRepere(nu)).toBe("Référence");
    expect(documentRepere(nu)).toBe("Document Essai A4");
  });
});

describe("progress after an attempt", () => {
  it("keeps the best note, the first reference and the first dates of success", () => {
    const premier = progressionApresEvaluation("module1", undefined, 8, "01/03/2026", 1234567);
    expect(premier).toMatchObject({ note: 8, reference: "CERT-PNT-MODULE1-4567" });
    expect(premier.dateReussite).toBeUndefined();

    const reussi = progressionApresEvaluation("module1", premier, 20, "05/03/2026", 999);
    expect(reussi).toEqual({
      note: 20,
      reference: "CERT-PNT-MODULE1-4567",
      dateReussite: "05/03/2026",
      dateDelivrance: "05/03/2026",
    });

    const rate = progressionApresEvaluation("module1", reussi, 8, "09/03/2026", 5);
    expect(rate).toEqual(reussi);
    expect(messageResultat(module1.nom, 2, 8)).toBe(
      "Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.",
    );
  });

  it("dates the diploma on the day the last module was passed", () => {
    expect(
      dateDiplome([
        { dateReussite: "28/12/2025" },
        { dateReussite: "03/01/2026" },
        { dateReussite: "15/12/2025" },
      ]),
    ).toBe("03/01/2026");
  });
});

describe("stored progress", () => {
  let base: BaseLocale;
  beforeEach(async () => {
    base = await nouvelleBaseDeTest();
  });
  afterEach(() => {
    base.close();
    vi.restoreAllMocks();
  });

  it("keeps each account's progress apart, even under the same full name", async () => {
    await enregistrerProgression("compte-a", "Awa Diallo", "module1", {
      note: 20,
      reference: "CERT-PNT-MODULE1-0001",
      dateReussite: "01/02/2026",
      dateDelivrance: "01/02/2026",
    });
    await enregistrerProgression("compte-b", "Awa Diallo", "module1", {
      note: 8,
      reference: "CERT-PNT-MODULE1-0002",
    });
    const a = await lireProgressions("compte-a");
    const b = await lireProgressions("compte-b");
    expect(a.ok && a.progressions.module1.note).toBe(20);
    expect(b.ok && b.progressions.module1).toEqual({
      note: 8,
      reference: "CERT-PNT-MODULE1-0002",
      dateReussite: undefined,
      dateDelivrance: undefined,
    });
    expect((await base.formation.get("compte-a::module1"))?.etat).toBe("reussi");
  });

  it("makes the diploma reference once", async () => {
    const premiere = await referenceDiplome("compte-a", "Awa", 11112222);
    const seconde = await referenceDiplome("compte-a", "Awa", 33334444);
    expect(premiere).toEqual({ ok: true, reference: "DIPL-PNT-2222" });
    expect(seconde).toEqual(premiere);
    const lues = await lireProgressions("compte-a");
    expect(lues.ok && lues.referenceDiplome).toBe("DIPL-PNT-2222");
    expect(lues.ok && Object.keys(lues.progressions)).toEqual([]);
  });

  it("answers a failed write with the store's message", async () => {
    vi.spyOn(base.formation, "put").mockRejectedValue(
      Object.assign(new Error("quota"), { name: "QuotaExceededError" }),
    );
    const r = await enregistrerProgression("compte-a", "Awa", "module1", { note: 20 });
    expect(r).toEqual({
      ok: false,
      message:
        "Enregistrement de la progression impossible : l'espace de stockage de l'appareil est plein. Aucune donnée n'a été modifiée.",
    });
  });
});
