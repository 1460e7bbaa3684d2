// A job's quote and invoice end to end: the real host in browser mode serving the real
// build. The organisation's quote validity and payment methods are set in the settings,
// the quote is saved from a job's row actions and the invoice from another job's record
// view; both PDFs land under Documents and are read back. The printed HTML pages of a
// long list are numbered by the print engine, checked on Chromium's own PDF of them.
import { execFileSync } from "node:child_process";
import { readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { ajouterJours } from "../app/src/documents/devis/demandeDevisFacture";
import { construireDocumentImpressionHtml } from "../app/src/documents/impression/documentImpressionHtml";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";
import { creerProprietaireAvecExemples } from "./outils/premierDemarrage";

const DOSSIER_APPLICATION = "ZOBRIX Diveviz Evorarir Edi";

let zobrix: ZobrixLance | undefined;

beforeAll(async () => {
  zobrix = await lancerZobrix({
    contexte: { viewport: { width: 1366, height: 860 } },
    naviguer: false,
  });
});

afterAll(async () => {
  await zobrix?.fermer();
});

const aujourdhui = () => {
  const d = new Date();
  const deux = (n: number) => String(n).padStart(2, "0");
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()}`;
};

function lirePdf(chemin: string): string {
  return execFileSync("pdftotext", ["-layout", chemin, "-"]).toString().replace(/\s+/g, " ");
}

it("saves a job's quote from the row actions and another job's invoice from its record view, as the organisation set them", async () => {
  const page = zobrix!.page;
  await creerProprietaireAvecExemples(page, zobrix!.url);

  await page.getByTestId("bouton-parametres").click();
  await page.getByTestId("param-nom-org").fill("Peintures du Fleuve");
  await page.getByTestId("param-validite-devis").fill("45");
  await page
    .getByTestId("param-moyens-paiement")
    .fill("Espèces\nMTN Mobile Money : 06 555 12 34\nVirement : BCI n° 30012 00045");
  await page.getByTestId("btn-sauver-pieces").click();
  await page
    .getByTestId("message-parametres")
    .getByText("Identité et préférences documentaires enregistrées.")
    .waitFor();

  const dossier = join(zobrix!.dossierUtilisateur, "Documents", DOSSIER_APPLICATION);
  await page.getByTestId("nav-module1").click();
  await page
    .getByRole("row", { name: /PNT-CH-001/ })
    .getByTestId("btn-actions-ligne-module1")
    .click();
  await page.getByTestId("menu-actions-ligne-module1").getByText("Devis client (PDF)").click();
  await page
    .getByText(/^Fichier enregistré dans : .*Devis-PNT-CH-001\.pdf$/)
    .waitFor({ timeout: 30_000 });
  const devis = lirePdf(join(dossier, "Devis-PNT-CH-001.pdf"));
  for (const attendu of [
    "DEVIS",
    "N° PNT-CH-001",
    `Date : ${aujourdhui()}`,
    `Valable jusqu'au : ${ajouterJours(aujourdhui(), 45)}`,
    "Mme Solange Bakékolo-Mizèle",
    "Tél. : +242 06 555 01 23",
    "528 000 FCFA",
    "300 000 FCFA",
    "228 000 FCFA",
    "Arrêté le présent devis à la somme de cinq cent vingt-huit mille francs CFA",
    "MTN Mobile Money : 06 555 12 34",
    "Virement : BCI n° 30012 00045",
    "Bon pour accord",
    "Peintures du Fleuve · Devis n° PNT-CH-001 · Page 1 sur 1",
  ]) {
    expect(devis).toContain(attendu);
  }

  await page
    .getByRole("row", { name: /PNT-CH-002/ })
    .getByText("Ouvrir")
    .click();
  await page.getByTestId("facture-client-module1").click();
  const annee = new Date().getFullYear();
  const nomFacture = `Facture-FAC-${annee}-1.pdf`;
  await page
    .getByText(new RegExp(`^Fichier enregistré dans : .*${nomFacture.replace(/\./g, "\\.")}$`))
    .waitFor({ timeout: 30_000 });
  const facture = lirePdf(join(dossier, nomFacture));
  for (const attendu of [
    "FACTURE",
    `N° FAC-${annee}-1`,
    "Chantier : PNT-CH-002",
    "SCI Immeuble Horizon",
    "1 064 000 FCFA",
    "464 000 FCFA",
    "Solde à payer",
    "Arrêté la présente facture à la somme d'un million soixante-quatre mille francs CFA",
  ]) {
    expect(facture).toContain(attendu);
  }
  expect(facture).not.toContain("Bon pour accord");
  expect(readdirSync(dossier).sort()).toEqual(["Devis-PNT-CH-001.pdf", nomFacture]);
});

it("numbers the printed pages of a long list and names the issuer on each", async () => {
  const page = await zobrix!.page.context().newPage();
  const html = construireDocumentImpressionHtml({
    titre: "État — Chantiers",
    dateDocument: "14/12/2026",
    structure: { nomOrganisme: "Peintures du Fleuve" },
    entetes: ["N°", "Client"],
    lignes: Array.from({ length: 90 }, (_, i) => [`CHA-${i + 1}`, `Client ${i + 1}`]),
    signable: true,
    orientation: "portrait",
  });
  await page.setContent(html);
  const chemin = join(zobrix!.dossierUtilisateur, "impression.pdf");
  writeFileSync(chemin, await page.pdf({ preferCSSPageSize: true }));
  await page.close();
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [chemin]).toString())?.[1]);
  expect(pages).toBeGreaterThan(1);
  for (let n = 1; n <= pages; n += 1) {
    const texte = execFileSync("pdftotext", ["-f", `${n}`, "-l", `${n}`, chemin, "-"]).toString();
    expect(texte).toContain(`Page ${n} / ${pages}`);
    expect(texte).toContain("Peintures du Fleuve · État — Chantiers");
  }
});
