// Module screen end to end: the real host in browser mode serving the real build.
// Creation with validation errors, edit, search, delete through the dialog, then a
// phone-sized window with the compact list, its totals row and the row actions.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";
import { creerProprietaireAvecExemples } from "./outils/premierDemarrage";

let zobrix: ZobrixLance | undefined;
let page: Page;

const ESPACE = "\u00a0";

beforeAll(async () => {
  zobrix = await lancerZobrix();
  page = zobrix.page;
  await page.setViewportSize({ width: 1280, height: 860 });
  await creerProprietaireAvecExemples(page, zobrix.url);
});

afterAll(async () => {
  await zobrix?.fermer();
});

// ZOBRIX_CAPTURES=<folder> keeps screenshots of the screens for a visual check.
async function capturer(nom: string): Promise<void> {
  const dossier = process.env.ZOBRIX_CAPTURES;
  if (dossier) await page.screenshot({ path: `${dossier}/module-${nom}.png`, fullPage: true });
}

const message = () => page.getByTestId("message-info-module").locator("span").textContent();

it("creates with validation errors first, edits, searches and deletes through the dialog", async () => {
  await page.getByTestId("acces-module5").click();
  await page.getByText("3 éléments (exemples)").waitFor();

  // Nothing typed in the required text and amounts, an impossible date: nothing saved.
  await page.getByTestId("ajouter-module5").click();
  await page.locator("#date_operation").fill("31/06/2026");
  await page.getByTestId("bouton-enregistrer").click();
  await page.getByText("Le champ « Motif & chantier » est obligatoire.").waitFor();
  expect(await page.getByTestId("erreur-date-date_operation").textContent()).toBe(
    "La date 31/06/2026 n'existe pas dans le calendrier.",
  );
  expect(await page.getByText("Le champ « Entrée caisse » est obligatoire.").count()).toBe(1);
  await page.getByLabel(/^Entrée caisse/).fill("-5");
  await page.getByTestId("bouton-enregistrer").click();
  await page.getByText("Le champ « Entrée caisse » ne peut pas être négatif.").waitFor();
  await capturer("large-formulaire");

  await page.locator("#date_operation").fill("02/12/2026");
  await page.getByLabel(/^Motif & chantier/).fill("Paie équipe façade Horizon");
  await page.getByLabel(/^Entrée caisse/).fill("0");
  await page.getByLabel(/^Sortie \/ Dépense/).fill("97500");
  await page.getByTestId("bouton-enregistrer").click();
  await page.getByText("Enregistrement créé avec succès.").waitFor();
  await capturer("large-liste");
  await page.getByText("4 éléments", { exact: true }).waitFor();
  // Key figures now use the one real record: its entry is 0.
  expect(await page.locator(".carte-indicateur").first().textContent()).toBe(
    `Total entrée caisse0 FCFA`,
  );

  // Edit through the pencil of the new row (most recent first under the date sort).
  await page.getByTestId("recherche-module5").fill("paie equipe facade");
  await page.getByText("1 élément", { exact: true }).waitFor();
  await page.getByRole("button", { name: "Modifier" }).click();
  expect(await page.getByTestId("bouton-enregistrer").textContent()).toBe("Mettre à jour");
  await page.getByLabel(/^Entrée caisse/).fill("125000");
  await page.getByTestId("bouton-enregistrer").click();
  await page.getByText("Modifications enregistrées.").waitFor();
  await page.getByRole("cell", { name: `125${ESPACE}000 FCFA` }).waitFor();
  expect(await page.getByTestId("recherche-module5").inputValue()).toBe("paie equipe facade");

  // Record view: version 2, with its document actions.
  await page.getByRole("button", { name: "Ouvrir" }).click();
  await page.getByText("Version 2").waitFor();
  await page.getByTestId("orientation-fiche-selecteur").waitFor();
  await page.getByTestId("exporter-pdf-fiche-module5").waitFor();
  await capturer("large-fiche");
  await page.getByRole("article").getByRole("button", { name: "Aperçu" }).click();
  expect(await page.getByTestId("apercu-feuille-a4").getAttribute("data-orientation")).toBe(
    "portrait",
  );
  await capturer("large-apercu-fiche");
  await page.getByTestId("fermer-apercu").click();
  await page.getByTestId("btn-fermer-vue-module").click();

  // Delete through the selection and the dialog; the examples stay.
  await page.getByRole("checkbox", { name: /^Sélectionner CAI-/ }).check();
  await page.getByRole("button", { name: "Supprimer (1)" }).click();
  const dialogue = page.getByRole("dialog", { name: "Confirmer la suppression" });
  expect(await dialogue.textContent()).toContain(
    "Voulez-vous supprimer définitivement 1 élément(s) sélectionné(s) ?",
  );
  await page.getByTestId("confirmer-suppression").click();
  await page.getByText("1 élément(s) supprimé(s) définitivement.").waitFor();
  expect(await message()).toBe("1 élément(s) supprimé(s) définitivement.");
  await page
    .getByText("Aucun résultat ne correspond à votre recherche ou à vos filtres.")
    .waitFor();
  await page.getByRole("button", { name: "Effacer les filtres" }).click();
  await page.getByText("3 éléments (exemples)").waitFor();

  // List documents: the preview of the shown records, then the alignment toolbar.
  await page.getByTestId("apercu-module5").click();
  expect(await page.getByTestId("visualiseur-a4-interne").getAttribute("aria-label")).toBe(
    "Visualiseur PDF A4 : État — Caisse chantiers, achats seaux, paie manœuvres et bénéfice",
  );
  await capturer("large-apercu-liste");
  await page.getByTestId("fermer-apercu").click();
  await page.getByTestId("alignement-cellules-module5").click();
  await page.getByTestId("barre-alignement-cellules").waitFor();
  await capturer("large-alignement");
  await page.getByTestId("alignement-cellules-module5").click();
});

it("on a phone: compact list with its totals row, row actions, record view and back", async () => {
  await page.setViewportSize({ width: 360, height: 740 });
  await page.getByTestId("bas-module1").click();
  const liste = page.getByTestId("liste-module1");
  await liste.waitFor();
  expect(await liste.locator("thead th").allTextContents()).toEqual([
    "",
    "Réf.",
    "Date",
    "Total",
    "⋮",
  ]);
  const totaux = page.getByTestId("ligne-totaux-module1");
  expect(await totaux.locator("td").allTextContents()).toEqual([
    "",
    "Total (3)",
    `1${ESPACE}867${ESPACE}000 FCFA`,
    "",
  ]);

  await capturer("tel-liste");
  // The tools sit in a drawer; using one closes it.
  await page.getByTestId("btn-outils-mobile").click();
  await capturer("tel-outils");
  await page.getByTestId("apercu-module1").click();
  await page.getByTestId("visualiseur-a4-interne").waitFor();
  await capturer("tel-apercu");
  await page.getByTestId("fermer-apercu").click();
  expect(await page.getByTestId("btn-outils-mobile").textContent()).toBe("Outils ▾");
  // Alignment mode shows the wide table on a phone too, until it is switched off.
  await page.getByTestId("btn-outils-mobile").click();
  await page.getByTestId("alignement-cellules-module1").click();
  await page.getByTestId("barre-alignement-cellules").waitFor();
  expect(await page.getByTestId("liste-module1").count()).toBe(0);
  await page.getByRole("checkbox", { name: "Sélectionner PNT-CH-003" }).check();
  await page.getByRole("button", { name: "Exporter PDF sélection" }).waitFor();
  await capturer("tel-alignement");
  await page.getByRole("checkbox", { name: "Sélectionner PNT-CH-003" }).uncheck();
  await page.getByTestId("btn-outils-mobile").click();
  await page.getByTestId("alignement-cellules-module1").click();
  await page.getByTestId("recherche-module1").fill("horizon");
  expect(await totaux.locator("td").allTextContents()).toEqual([
    "",
    "Total (1)",
    `1${ESPACE}064${ESPACE}000 FCFA`,
    "",
  ]);

  await page.getByTestId("btn-actions-ligne-module1").click();
  await capturer("tel-actions");
  const feuille = page.getByTestId("menu-actions-ligne-module1");
  expect(await feuille.getByRole("heading").textContent()).toBe("PNT-CH-002");
  await page.getByTestId("action-ouvrir-module1").click();
  await page.getByText("Fiche Chantier peinture — PNT-CH-002").waitFor();
  await page.getByRole("button", { name: "PDF interne" }).waitFor();
  await capturer("tel-fiche");
  await page.getByTestId("btn-retour-vue-module").click();
  await liste.waitFor();
  expect(await page.getByTestId("recherche-module1").inputValue()).toBe("horizon");
});
