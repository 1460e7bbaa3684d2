import { afterEach, describe, expect, it, vi } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { trouverModule } from "../../records/catalogue";
import type { DefinitionModule } from "../../records/catalogue/types";
import { remplacerSourcesHote } from "../../documents/hote/detectionHote";
import type { DemandeDocumentA4 } from "../../documents/types";
import {
  exporterDocumentModule,
  genererFicheVierge,
  imprimerDocumentModule,
  messageApresExport,
} from "./actionsModule";

const restaurations: (() => void)[] = [];
afterEach(() => {
  while (restaurations.length) restaurations.pop()?.();
  vi.useRealTimers();
});

function bureau(reponse: (args: Record<string, unknown>) => Promise<unknown>) {
  const invoquer = vi.fn((_commande: string, args: Record<string, unknown>) => reponse(args));
  restaurations.push(
    remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null }),
  );
  return invoquer;
}

const demande: DemandeDocumentA4 = {
  titre: "Chantier peinture — Sélection",
  dateDocument: "14/12/2026",
  structure: { nomOrganisme: "Peintures" },
  entetes: ["N°"],
  lignes: [["CHA-1"]],
  signable: true,
  orientation: "landscape",
};

describe("document actions of the module screen", { timeout: 30_000 }, () => {
  it("names an export after module, orientation and time, and labels the message", async () => {
    restaurations.push(remplacerHorloge(() => 1765700000000));
    const invoquer = bureau(async (args) => `/docs/${String(args.nomFichier)}`);
    const r = await exporterDocumentModule(demande, "module1");
    expect(invoquer.mock.calls[0][1]).toMatchObject({
      nomFichier: "module1-landscape-1765700000000.pdf",
      ouvrirApres: false,
    });
    expect(r.messageEcran).toBe(
      "Fichier enregistré dans : /docs/module1-landscape-1765700000000.pdf (Paysage (A4 horizontal))",
    );
  });

  it("reports a host save failure with the host's message, without a download", async () => {
    bureau(() => Promise.reject(new Error("Création dossier impossible : accès refusé")));
    const creerUrl = vi.spyOn(URL, "createObjectURL");
    const r = await exporterDocumentModule({ ...demande, orientation: "portrait" }, "module2");
    expect(r.messageEcran).toBe(
      "Échec d'enregistrement : Création dossier impossible : accès refusé (Portrait (A4 vertical))",
    );
    expect(creerUrl).not.toHaveBeenCalled();
  });

  it("shows a generator failure as an export error and saves nothing", async () => {
    const invoquer = bureau(async () => "/x");
    const r = await exporterDocumentModule(
      { ...demande, structure: { afficherLogo: true, logoDataUrl: "data:image/png;base64,AAAA" } },
      "module1",
    );
    expect(r.messageEcran).toMatch(/^Erreur export PDF : .+/);
    expect(r.messageEcran).not.toContain("(Paysage");
    expect(invoquer).not.toHaveBeenCalled();
  });

  it.each([
    [{ ok: true, message: "" }, "Export PDF terminé (Portrait (A4 vertical))."],
    [{ ok: false, message: "" }, "Échec de l'export PDF."],
  ])("falls back to fixed texts when the save gives no message (%j)", (resultat, attendu) => {
    expect(messageApresExport(resultat, "portrait")).toBe(attendu);
  });

  it("saves the blank form under its fixed name", async () => {
    const invoquer = bureau(async (args) => `/docs/${String(args.nomFichier)}`);
    const r = await genererFicheVierge(
      trouverModule("module3") as DefinitionModule,
      {},
      "landscape",
    );
    expect(invoquer.mock.calls[0][1]).toMatchObject({
      nomFichier: "fiche-vierge-module3-landscape.pdf",
    });
    expect(r.messageEcran).toBe(
      "Fichier enregistré dans : /docs/fiche-vierge-module3-landscape.pdf (Paysage (A4 horizontal))",
    );
  });

  it("prints through the hidden frame on the desktop", async () => {
    bureau(async () => null);
    vi.useFakeTimers();
    const r = await imprimerDocumentModule(demande);
    expect(r.messageEcran).toBe(
      "Aperçu d'impression A4 envoyé vers l'imprimante. (Paysage (A4 horizontal))",
    );
    vi.runAllTimers();
  });
});
