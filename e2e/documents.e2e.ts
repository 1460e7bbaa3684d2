// Documents end to end: the real host in browser mode serving the real build. A module
// list is previewed and saved as a PDF, which must land in the user's Documents under
// the application folder; a save the host cannot write is reported, never downloaded.
import { execFileSync } from "node:child_process";
import { readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { type Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";
import { creerProprietaireAvecExemples } from "./outils/premierDemarrage";

const DOSSIER_APPLICATION = "ZOBRIX Diveviz Evorarir Edi";

let zobrix: ZobrixLance | undefined;

beforeAll(async () => {
  zobrix = await lancerZobrix({
    contexte: { viewport: { width: 1280, height: 860 } },
    naviguer: false,
  });
});

afterAll(async () => {
  await zobrix?.fermer();
});

/**
 * "Imprimer" in the viewer: the print frame (sandboxed) must reach its print dialog. Chromium
 * refuses print() in a frame sandboxed without "allow-modals" and says so on the console.
 */
async function imprimerDansLeCadre(page: Page): Promise<void> {
  const refus: string[] = [];
  const surConsole = (message: { text(): string }) => {
    if (/Ignored call to 'print\(\)'/.test(message.text())) refus.push(message.text());
  };
  page.on("console", surConsole);
  await page.evaluate(() => {
    const fenetre = window as unknown as { impressions: number };
    fenetre.impressions = 0;
    new MutationObserver((changements) => {
      for (const changement of changements)
        for (const noeud of changement.addedNodes) {
          if (!(noeud instanceof HTMLIFrameElement) || !noeud.contentWindow) continue;
          const cadre = noeud.contentWindow;
          const imprimer = cadre.print.bind(cadre);
          cadre.print = () => {
            fenetre.impressions += 1;
            imprimer();
          };
        }
    }).observe(document.body, { childList: true });
  });
  await page.getByTestId("apercu-imprimer").click();
  await page.waitForFunction(
    () => (window as unknown as { impressions: number }).impressions === 1,
  );
  expect(await page.locator("iframe[title='Impression']").getAttribute("sandbox")).toBe(
    "allow-modals allow-same-origin",
  );
  await page.waitForTimeout(300);
  page.off("console", surConsole);
  expect(refus).toEqual([]);
}

// One page for the whole scenario: the session lives in this tab.
let page: Page;

it("remembers the default orientations chosen in the settings", async () => {
  page = zobrix!.page;
  await creerProprietaireAvecExemples(page, zobrix!.url);
  await page.getByTestId("bouton-parametres").click();
  await page.getByTestId("bloc-orientation-parametres").waitFor();
  await page.getByTestId("param-orientation-fiche-landscape").click();
  expect(await page.getByTestId("message-parametres").textContent()).toContain(
    "Orientation des fiches individuelles enregistrée : Paysage.",
  );
  const stocke = await page.evaluate(() => localStorage.getItem("zobrix-doc-orientation-v1"));
  expect(JSON.parse(stocke ?? "{}")).toMatchObject({ fiche: "landscape", derniere: "landscape" });
  await page.getByTestId("btn-reset-orientation").click();
  expect(
    await page.getByTestId("param-orientation-fiche-portrait").getAttribute("aria-checked"),
  ).toBe("true");
  await page.getByTestId("nav-accueil").click();
});

it("prints the list preview, saves it as a PDF under Documents, and reports a refused save without downloading", async () => {
  let telechargements = 0;
  page.on("download", () => {
    telechargements += 1;
  });

  await page.getByTestId("nav-module1").click();
  await page.getByTestId("apercu-module1").click();
  const visualiseur = page.getByTestId("visualiseur-a4-interne");
  await visualiseur.waitFor();
  expect(await page.getByTestId("apercu-feuille-a4").getAttribute("data-orientation")).toBe(
    "landscape",
  );
  await imprimerDansLeCadre(page);
  await page.getByTestId("apercu-telecharger-pdf").click();
  await page
    .getByText(/^Fichier enregistré dans : .*\(Paysage \(A4 horizontal\)\)$/)
    .first()
    .waitFor({
      timeout: 30_000,
    });

  const dossier = join(zobrix!.dossierUtilisateur, "Documents", DOSSIER_APPLICATION);
  const fichiers = readdirSync(dossier).filter((nom) => /^module1-landscape-\d+\.pdf$/.test(nom));
  expect(fichiers).toHaveLength(1);
  const chemin = join(dossier, fichiers[0]);
  const info = execFileSync("pdfinfo", [chemin]).toString();
  expect(info).toMatch(/Pages:\s+1\n/);
  expect(info).toMatch(/Page size:\s+841\.89 x 595\.28/);
  const texte = execFileSync("pdftotext", ["-layout", chemin, "-"]).toString();
  expect(texte).toContain("ÉTAT — DEVIS CHANTIERS PEINTURE");
  expect(texte).toMatch(/TOTAL \(3\)/);
  expect(texte).toMatch(/ÉTAT — DEVIS CHANTIERS PEINTURE|État — Devis chantiers peinture/i);
  expect(texte).toMatch(/· Page 1 sur 1/);
  await page.getByTestId("fermer-apercu").click();

  // The selection, exported from the list in portrait: two of the three records.
  await page.getByTestId("orientation-liste-portrait").click();
  await page.getByRole("checkbox", { name: "Sélectionner PNT-CH-001" }).check();
  await page.getByRole("checkbox", { name: "Sélectionner PNT-CH-003" }).check();
  await page.getByRole("button", { name: "Exporter PDF sélection" }).click();
  await page
    .getByText(
      /^Fichier enregistré dans : .*module1-portrait-\d+\.pdf \(Portrait \(A4 vertical\)\)$/,
    )
    .waitFor({ timeout: 30_000 });
  const selection = readdirSync(dossier).filter((nom) => /^module1-portrait-\d+\.pdf$/.test(nom));
  expect(selection).toHaveLength(1);
  const cheminSelection = join(dossier, selection[0]);
  expect(execFileSync("pdfinfo", [cheminSelection]).toString()).toMatch(
    /Pages:\s+1\n[^]*Page size:\s+595\.28 x 841\.89/,
  );
  const texteSelection = execFileSync("pdftotext", ["-layout", cheminSelection, "-"]).toString();
  expect(texteSelection).toContain("— SÉLECTION");
  expect(texteSelection).toMatch(/TOTAL \(2\)/);
  expect(texteSelection).not.toContain("PNT-CH-002");
  await page.getByTestId("apercu-module1").click();

  // The application folder becomes a plain file: the host cannot write there any more.
  rmSync(dossier, { recursive: true, force: true });
  writeFileSync(dossier, "occupé");
  await page.getByTestId("apercu-telecharger-pdf").click();
  await page
    .getByText(/^Échec d'enregistrement : .+/)
    .first()
    .waitFor({ timeout: 30_000 });
  expect(telechargements).toBe(0);
});
