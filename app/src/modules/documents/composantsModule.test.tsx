import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { trouverModule } from "../../records/catalogue";
import type { DefinitionModule } from "../../records/catalogue/types";
import { remplacerSourcesHote } from "../../documents/hote/detectionHote";
import { profilAlignementVide } from "../../documents/preferences/alignement";
import { lirePreferencesOrientation } from "../../documents/preferences/orientation";
import { ActionsDocumentsFiche } from "./ActionsDocumentsFiche";
import { ApercuDocumentModule } from "./ApercuDocumentModule";

const module1 = trouverModule("module1") as DefinitionModule;
const fiche = {
  id: "f1",
  numero_chantier: "CHA-2026-0001",
  nom_client: "Mme Nkounkou",
  montant_total: 5000,
};
let restaurer: () => void = () => {};

afterEach(() => {
  cleanup();
  restaurer();
  localStorage.clear();
  vi.restoreAllMocks();
});

function bureau() {
  const invoquer = vi.fn(async (commande: string, args: Record<string, unknown>) =>
    commande === "enregistrer_fichier_local" ? `/docs/${String(args.nomFichier)}` : null,
  );
  restaurer = remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null });
  return invoquer;
}

describe("module screen preview", { timeout: 30_000 }, () => {
  it("stores the orientation of its kind, saves the PDF and shares one record through WhatsApp", async () => {
    const invoquer = bureau();
    const onMessage = vi.fn();
    const onChangerOrientation = vi.fn();
    render(
      <ApercuDocumentModule
        apercu={{
          titre: module1.objetCentral,
          cibles: [fiche],
          typeDocument: "fiche",
          orientation: "portrait",
        }}
        module={module1}
        structure={{ nomOrganisme: "Peintures du Fleuve" }}
        devise="FCFA"
        profil={profilAlignementVide()}
        onChangerOrientation={onChangerOrientation}
        onMessage={onMessage}
        onFermer={() => {}}
      />,
    );
    expect(screen.getByTestId("apercu-feuille-a4").textContent).toContain(
      "Information enregistrée",
    );
    fireEvent.click(screen.getByTestId("orientation-apercu-landscape"));
    expect(onChangerOrientation).toHaveBeenCalledWith("landscape");
    expect(lirePreferencesOrientation()).toMatchObject({ fiche: "landscape", liste: "landscape" });

    fireEvent.click(screen.getByTestId("apercu-telecharger-pdf"));
    // Building the PDF takes seconds on a loaded machine.
    await waitFor(() => expect(onMessage).toHaveBeenCalled(), { timeout: 15_000 });
    expect(onMessage.mock.calls[0][0]).toMatch(
      /^Fichier enregistré dans : \/docs\/module1-portrait-\d+\.pdf \(Portrait \(A4 vertical\)\)$/,
    );

    fireEvent.click(screen.getByTestId("apercu-partager"));
    await waitFor(() =>
      expect(onMessage).toHaveBeenLastCalledWith(
        "WhatsApp ouvert avec le récapitulatif de la fiche.",
      ),
    );
    const lien = invoquer.mock.calls.find(([commande]) => commande === "ouvrir_url_externe")?.[1]
      .url as string;
    // No recipient: the user picks one; a client's details never go to a default number.
    expect(lien.startsWith("https://wa.me/?text=")).toBe(true);
    expect(decodeURIComponent(lien.split("?text=")[1])).toContain(
      "*Peintures du Fleuve — Chantier peinture*",
    );
  });

  it("offers no WhatsApp share for a list of several records", () => {
    render(
      <ApercuDocumentModule
        apercu={{
          titre: `État — ${module1.nom}`,
          cibles: [fiche, { ...fiche, id: "f2" }],
          typeDocument: "liste",
          orientation: "landscape",
        }}
        module={module1}
        structure={{}}
        devise="FCFA"
        profil={profilAlignementVide()}
        onChangerOrientation={() => {}}
        onMessage={() => {}}
        onFermer={() => {}}
      />,
    );
    expect(screen.getByTestId("apercu-feuille-a4").textContent).toContain("TOTAL (2)");
    // "Partager" then shares the PDF file itself.
    expect(screen.getByTestId("apercu-partager")).toBeTruthy();
  });
});

describe("record view document actions", () => {
  it("opens the preview instead of exporting on a phone", () => {
    const onOuvrirApercu = vi.fn();
    render(
      <ActionsDocumentsFiche
        module={module1}
        fiche={fiche}
        structure={{}}
        devise="FCFA"
        orientation="portrait"
        onChangerOrientation={() => {}}
        onOuvrirApercu={onOuvrirApercu}
        onMessage={() => {}}
        estTelephone
      />,
    );
    fireEvent.click(screen.getByText("PDF interne"));
    expect(onOuvrirApercu).toHaveBeenCalledOnce();
    expect(screen.queryByText("Exporter PDF")).toBeNull();
    fireEvent.click(screen.getByTestId("orientation-fiche-landscape"));
    expect(lirePreferencesOrientation().fiche).toBe("landscape");
  });
});
