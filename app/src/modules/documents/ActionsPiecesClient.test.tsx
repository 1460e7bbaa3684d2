import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { remplacerSourcesHote } from "../../documents/hote/detectionHote";
import { trouverModule } from "../../records/catalogue";
import type { BaseLocale } from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { ActionsPiecesClient } from "./ActionsPiecesClient";

const chantiers = trouverModule("module1")!;
const fiche = { ...chantiers.exemples[0], id: "job-1" };
let base: BaseLocale;
let restaurer = () => {};
const noms: string[] = [];
const urls: string[] = [];

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  noms.length = 0;
  urls.length = 0;
  restaurer = remplacerSourcesHote({
    invoquerBureau: () =>
      vi.fn(async (commande: string, args: Record<string, unknown>) => {
        if (commande === "ouvrir_url_externe") {
          urls.push(String(args.url));
          return "";
        }
        noms.push(String(args.nomFichier));
        return `/docs/${String(args.nomFichier)}`;
      }),
    pluginMobile: () => null,
  });
});
afterEach(() => {
  cleanup();
  restaurer();
  base.close();
});

function afficher(factureAutorisee: boolean, onMessage = vi.fn()) {
  render(
    <ActionsPiecesClient
      module={chantiers}
      fiche={fiche}
      structure={{ nomOrganisme: "Déco" }}
      devise="FCFA"
      utilisateur="patron"
      factureAutorisee={factureAutorisee}
      onMessage={onMessage}
    />,
  );
  return onMessage;
}

describe("client documents of a job", { timeout: 60_000 }, () => {
  it("numbers the invoice once and saves quote and invoice through the host", async () => {
    const message = afficher(true);
    fireEvent.click(screen.getByTestId("facture-client-module1"));
    await waitFor(() => expect(message).toHaveBeenCalledTimes(1), { timeout: 20_000 });
    fireEvent.click(screen.getByTestId("facture-client-module1"));
    await waitFor(() => expect(message).toHaveBeenCalledTimes(2), { timeout: 20_000 });
    fireEvent.click(screen.getByTestId("devis-client-module1"));
    await waitFor(() => expect(message).toHaveBeenCalledTimes(3), { timeout: 20_000 });
    const annee = new Date().getFullYear();
    expect(noms).toEqual([
      `Facture-FAC-${annee}-1.pdf`,
      `Facture-FAC-${annee}-1.pdf`,
      "Devis-PNT-CH-001.pdf",
    ]);
    expect(message).toHaveBeenLastCalledWith(
      "Fichier enregistré dans : /docs/Devis-PNT-CH-001.pdf",
    );
    expect(await base.journal.where("action").equals("NUMERO_FACTURE").count()).toBe(1);

    // Shared: the PDF saved, WhatsApp opened to no one with the summary naming the file.
    fireEvent.click(screen.getByTestId("whatsapp-facture-module1"));
    await waitFor(() => expect(message).toHaveBeenCalledTimes(4), { timeout: 20_000 });
    expect(noms.at(-1)).toBe(`Facture-FAC-${annee}-1.pdf`);
    expect(urls).toHaveLength(1);
    expect(urls[0]).toMatch(/^https:\/\/wa\.me\/\?text=/);
    const texte = decodeURIComponent(urls[0].split("text=")[1]);
    expect(texte).toContain(`*Déco — Facture n° FAC-${annee}-1*`);
    expect(texte).toContain("Solde à payer : 228\u00a0000 FCFA");
    expect(texte).toContain(`Document PDF : Facture-FAC-${annee}-1.pdf`);
    expect(message).toHaveBeenLastCalledWith(
      `WhatsApp s'est ouvert avec le récapitulatif : joignez-y le PDF (/docs/Facture-FAC-${annee}-1.pdf) puis appuyez sur Envoyer.`,
    );
    expect(await base.journal.where("action").equals("NUMERO_FACTURE").count()).toBe(1);
  });

  it("offers only the quote where invoices cannot be numbered, and nothing outside jobs", () => {
    afficher(false);
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([
      "Devis client (PDF)",
      "Imprimer le devis",
      "Devis par WhatsApp",
    ]);
    cleanup();
    render(
      <ActionsPiecesClient
        module={trouverModule("module5")!}
        fiche={{}}
        structure={{}}
        devise="FCFA"
        utilisateur="patron"
        factureAutorisee
        onMessage={vi.fn()}
      />,
    );
    expect(screen.queryByText("Devis client (PDF)")).toBeNull();
  });
});
