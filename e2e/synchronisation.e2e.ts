// Sync packages end to end: two hosts in browser mode, each with its own profile and
// port, stand for two devices that share no network. Packages written by A into its
// Documents folder are imported on B through the team screen's file chooser.
import { chromium, type Browser, type Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import {
  ARGUMENTS_CHROMIUM,
  demarrerHoteNavigateur,
  type HoteNavigateur,
} from "./outils/lancerZobrix";

let navigateur: Browser | undefined;
const hotes: HoteNavigateur[] = [];
let a: Page;
let b: Page;

async function appareil(): Promise<Page> {
  const hote = await demarrerHoteNavigateur();
  hotes.push(hote);
  const contexte = await navigateur!.newContext({ viewport: { width: 1366, height: 900 } });
  const page = await contexte.newPage();
  await page.goto(hote.url);
  await page.getByTestId("ecran-initialisation").waitFor();
  await page.getByTestId("champ-identifiant").fill("chef");
  await page.getByTestId("champ-pin").fill("246810");
  await page.getByTestId("bouton-creer-proprietaire").click();
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });
  return page;
}

beforeAll(async () => {
  navigateur = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ARGUMENTS_CHROMIUM,
  });
  a = await appareil();
  b = await appareil();
});

afterAll(async () => {
  await navigateur?.close();
  for (const hote of hotes) await hote.arreter();
});

/** With ZOBRIX_CAPTURES set: the page at the three widths we check by eye. */
async function capturer(page: Page, nom: string): Promise<void> {
  const dossier = process.env.ZOBRIX_CAPTURES;
  if (!dossier) return;
  for (const largeur of [1366, 1024, 390]) {
    await page.setViewportSize({ width: largeur, height: 900 });
    await page.screenshot({ path: `${dossier}/sync-${nom}-${largeur}.png`, fullPage: true });
  }
  await page.setViewportSize({ width: 1366, height: 900 });
}

/** A fresh entry of the team screen (its message line starts empty). */
async function equipe(page: Page): Promise<void> {
  await page.getByTestId("nav-accueil").click();
  await page.getByTestId("nav-equipe").click();
  await page.getByTestId("ecran-equipe").waitFor();
}

const messageEquipe = (page: Page) => page.getByTestId("message-equipe");

/** Exports on A; returns the path of the written package. */
async function exporterSurA(): Promise<string> {
  await equipe(a);
  await a.getByTestId("btn-exporter-paquet-sync").click();
  await a.getByText(/^Paquet de synchronisation exporté/).waitFor({ timeout: 30_000 });
  const texte = (await messageEquipe(a).textContent()) ?? "";
  const chemin = /Fichier enregistré dans : (.+sync-pnt-\d+\.json)$/.exec(texte)?.[1];
  expect(chemin, texte).toBeTruthy();
  return chemin!;
}

async function importerSurB(chemin: string): Promise<string> {
  await equipe(b);
  await b.getByTestId("input-importer-paquet-sync").setInputFiles(chemin);
  await b.getByText(/^Synchronisation : /).waitFor({ timeout: 30_000 });
  return (await messageEquipe(b).textContent()) ?? "";
}

async function modifierContact(page: Page, code: string, nom: string): Promise<void> {
  await page.getByTestId("nav-module4").click();
  await page.getByTestId("recherche-module4").fill(code);
  await page.getByText("1 élément", { exact: false }).first().waitFor();
  await page.getByRole("button", { name: "Modifier" }).click();
  await page.getByLabel(/^Nom \/ Raison sociale/).fill(nom);
  await page.getByTestId("bouton-enregistrer").click();
  await page.getByText("Modifications enregistrées.").waitFor();
}

/**
 * The name stored on a device for one contact code, read from the module list once it shows
 * either that record's row or the empty search result (the list is read after the screen shows).
 */
async function nomContact(page: Page, code: string): Promise<string | null> {
  await page.getByTestId("nav-module4").click();
  await page.getByTestId("recherche-module4").fill(code);
  const ligne = page.getByRole("row").filter({ hasText: code });
  const aucune = page.getByText("Aucun résultat ne correspond à votre recherche ou à vos filtres.");
  await ligne.first().or(aucune).waitFor();
  if ((await ligne.count()) === 0) return null;
  return ligne.first().textContent();
}

async function actionsJournal(page: Page): Promise<string> {
  await page.getByTestId("nav-journal").click();
  // The entries are read after the screen shows: wait for the first row.
  await page.getByTestId("ecran-journal").locator("tbody tr").first().waitFor();
  return (await page.getByTestId("ecran-journal").textContent()) ?? "";
}

it("a fresh device takes everything from the first package", async () => {
  await a.getByTestId("charger-exemples-accueil").click();
  await a.waitForFunction(
    () => document.querySelector('[data-testid="kpi-total-fiches"]')?.textContent === "15",
  );
  expect(await importerSurB(await exporterSurA())).toBe(
    "Synchronisation : 15 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
  );
  await b.getByTestId("nav-accueil").click();
  await b.waitForFunction(
    () => document.querySelector('[data-testid="kpi-total-fiches"]')?.textContent === "15",
  );
});

it("an edit and a deletion on A reach B, the deletion with its audit entry", async () => {
  await modifierContact(a, "CLI-PNT-001", "Mme Solange Bakékolo (villa Mpila)");
  await a.getByTestId("recherche-module4").fill("CLI-PNT-002");
  await a.getByRole("checkbox", { name: "Sélectionner CLI-PNT-002" }).check();
  await a.getByRole("button", { name: "Supprimer (1)" }).click();
  await a.getByTestId("confirmer-suppression").click();
  await a.getByText("1 élément(s) supprimé(s) définitivement.").waitFor();

  expect(await importerSurB(await exporterSurA())).toBe(
    "Synchronisation : 0 ajouté(s), 1 mis à jour, 1 supprimé(s), 0 conflit(s) à arbitrer.",
  );
  expect(await nomContact(b, "CLI-PNT-001")).toContain("Mme Solange Bakékolo (villa Mpila)");
  expect(await nomContact(b, "CLI-PNT-002")).toBeNull();
  expect(await actionsJournal(b)).toContain("SYNC_TOMBSTONES");
});

it("parallel edits open the dialog; each choice is applied and a re-import raises nothing", async () => {
  await modifierContact(a, "CLI-PNT-001", "Solange (bureau A)");
  await modifierContact(a, "CLI-PNT-003", "Contact 3 (bureau A)");
  await modifierContact(b, "CLI-PNT-001", "Solange (chantier B)");
  await modifierContact(b, "CLI-PNT-003", "Contact 3 (chantier B)");
  const paquet = await exporterSurA();

  const dialogue = b.getByTestId("modal-conflits-sync");
  expect(await importerSurB(paquet)).toBe(
    "Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 2 conflit(s) à arbitrer.",
  );
  await dialogue.getByText("Conflit de synchronisation (2 restants)").waitFor();
  expect(await dialogue.getByTestId("conflit-origine").textContent()).toBe(
    "Conflit paquet local (.json)",
  );
  expect((await dialogue.boundingBox())?.width).toBeLessThanOrEqual(680);
  await capturer(b, "dialogue");
  // Put off: the dialog closes, nothing is written, the same package raises them again.
  await dialogue.getByRole("button", { name: "Reporter" }).click();
  await dialogue.waitFor({ state: "detached" });
  expect(await importerSurB(paquet)).toContain("2 conflit(s) à arbitrer.");

  const premier = (await dialogue.getByText(/^Fiche /).textContent()) ?? "";
  const ligneNom = dialogue.getByRole("row").filter({ hasText: "Nom / Raison sociale" });
  const premierEstSolange = ((await ligneNom.textContent()) ?? "").includes("Solange");
  await dialogue.getByTestId("conflit-prendre-distant").click();
  await dialogue.getByText("Conflit de synchronisation (1 restant)").waitFor();
  expect(await b.getByTestId("message-conflits-sync").textContent()).toBe(
    `Conflit résolu sur ${premier.slice(6, 16)} (version distante appliquée).`,
  );
  await dialogue.getByTestId("conflit-garder-local").click();
  await dialogue.waitFor({ state: "detached" });
  await b.getByText(/\(version locale conservée\)\.$/).waitFor();

  const [distant, local] = premierEstSolange
    ? [
        ["CLI-PNT-001", "Solange (bureau A)"],
        ["CLI-PNT-003", "Contact 3 (chantier B)"],
      ]
    : [
        ["CLI-PNT-003", "Contact 3 (bureau A)"],
        ["CLI-PNT-001", "Solange (chantier B)"],
      ];
  expect(await nomContact(b, distant[0])).toContain(distant[1]);
  expect(await nomContact(b, local[0])).toContain(local[1]);
  const journal = await actionsJournal(b);
  expect(journal).toContain("CONFLIT_RESOLU_DISTANT");
  expect(journal).toContain("CONFLIT_RESOLU_LOCAL");

  expect(await importerSurB(paquet)).toBe(
    "Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.",
  );
  expect(await dialogue.count()).toBe(0);
});

it("refuses a file that is not a package without touching anything", async () => {
  const avant = await nomContact(b, "CLI-PNT-001");
  await equipe(b);
  await b.getByTestId("input-importer-paquet-sync").setInputFiles({
    name: "sync-pnt-1.json",
    mimeType: "application/json",
    buffer: Buffer.from("{}"),
  });
  await b.getByText("Fichier de synchronisation invalide.").waitFor();
  await capturer(b, "equipe");
  expect(await nomContact(b, "CLI-PNT-001")).toBe(avant);
});
