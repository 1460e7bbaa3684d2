// Team accounts, roles, organisation country and theme, end to end: the real host
// in browser mode serving the real build, driven by Debian's Chromium.
import { type Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";

let zobrix: ZobrixLance | undefined;

beforeAll(async () => {
  zobrix = await lancerZobrix({
    contexte: { viewport: { width: 1280, height: 900 } },
    naviguer: false,
  });
});

afterAll(async () => {
  await zobrix?.fermer();
});

async function deverrouiller(page: Page, identifiant: string, pin: string) {
  const compte = page.getByTestId("login-identifiant");
  if ((await compte.evaluate((e) => e.tagName)) === "SELECT")
    await compte.selectOption(identifiant);
  else await compte.fill(identifiant);
  await page.getByTestId("login-pin").fill(pin);
  await page.getByTestId("bouton-deverrouiller").click();
  await page.getByTestId("accueil").waitFor({ timeout: 20_000 });
}

// The theme is applied by an effect after the screen paints: read it until it settles.
function themeAffiche(page: Page) {
  return page.evaluate(() => document.documentElement.dataset.theme);
}

it("collaborateur créé, droits de l'opérateur, pays RDC et thème sombre", async () => {
  const page = zobrix!.page;
  const erreurs: string[] = [];
  page.on("pageerror", (e) => erreurs.push(e.message));
  await page.goto(zobrix!.url);

  // First start: the owner with the default country.
  await page.getByTestId("champ-pin").fill("123456");
  await page.getByTestId("bouton-creer-proprietaire").click();
  await page.getByTestId("accueil").waitFor({ timeout: 20_000 });

  // The owner creates an operator; the identifier is stored in lower case.
  await page.getByTestId("nav-equipe").click();
  await page.getByTestId("ecran-equipe").waitFor();
  await page.getByTestId("collab-nom").fill("Aline Mabiala");
  await page.getByTestId("collab-id").fill("  Aline ");
  await page.getByTestId("collab-mdp").fill("abc123");
  await page.getByTestId("collab-pin").fill("654321");
  await page.getByTestId("btn-creer-collab").click();
  await expect
    .poll(() => page.getByTestId("message-equipe").innerText(), { timeout: 20_000 })
    .toMatch(
      /^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/,
    );
  const ligne = page.locator('tr[data-identifiant="aline"]');
  await expect.poll(() => ligne.innerText()).toContain("À personnaliser");
  await expect.poll(() => ligne.innerText()).toContain("Opérateur");

  // Same identifier in capitals: refused.
  await page.getByTestId("collab-nom").fill("Autre");
  await page.getByTestId("collab-id").fill("ALINE");
  await page.getByTestId("collab-mdp").fill("abc123");
  await page.getByTestId("collab-pin").fill("111111");
  await page.getByTestId("btn-creer-collab").click();
  await expect
    .poll(() => page.getByTestId("message-equipe").innerText())
    .toBe("Cet identifiant existe déjà sur cet appareil.");

  // Country: République démocratique du Congo, then example records show CDF amounts.
  await page.getByTestId("bouton-parametres").click();
  await page.getByTestId("ecran-parametres").waitFor();
  await page
    .getByLabel("Pays & devise")
    .selectOption({ label: "République démocratique du Congo (+243 — CDF)" });
  await page.getByTestId("btn-sauver-structure").click();
  await expect
    .poll(() => page.getByTestId("message-parametres").innerText())
    .toContain("Identité et préférences documentaires enregistrées.");
  await page.getByTestId("btn-generer-exemples").click();
  await expect
    .poll(() => page.getByTestId("message-parametres").innerText())
    .toMatch(/\d+ exemples créés\./);
  await page.getByTestId("nav-accueil").click();
  await page.getByTestId("accueil").locator("button", { hasText: "Devis" }).first().click();
  await expect.poll(() => page.locator("main").innerText()).toMatch(/\d CDF/);
  expect(await page.locator("main").innerText()).not.toContain("FCFA");
  // The owner may delete: selecting the list offers "Supprimer (<n>)".
  await page.getByLabel("Tout sélectionner").check();
  expect(await page.getByRole("button", { name: /^Supprimer \(\d+\)/ }).count()).toBe(1);
  await page.getByLabel("Tout sélectionner").uncheck();

  // Dark theme survives a reload (the session stays open).
  await page.getByTestId("bouton-theme").click();
  await expect.poll(() => themeAffiche(page)).toBe("sombre");
  await page.reload();
  await page.getByTestId("accueil").waitFor({ timeout: 20_000 });
  await expect.poll(() => themeAffiche(page)).toBe("sombre");

  // Lock, unlock as the operator: no team, audit or settings, no delete.
  await page.getByTestId("bouton-verrouiller").click();
  await page.getByTestId("ecran-connexion").waitFor();
  await deverrouiller(page, "aline", "654321");
  expect(await page.getByTestId("nav-equipe").count()).toBe(0);
  expect(await page.getByTestId("nav-journal").count()).toBe(0);
  expect(await page.getByTestId("bouton-parametres").count()).toBe(0);
  await page.getByTestId("accueil").locator("button", { hasText: "Devis" }).first().click();
  await page.getByLabel("Tout sélectionner").check();
  expect(await page.getByRole("button", { name: /^Supprimer/ }).count()).toBe(0);
  // The collaborator picks the light theme for herself.
  await page.getByTestId("bouton-theme").click();
  await expect.poll(() => themeAffiche(page)).toBe("clair");

  // Back to the owner: every right again, and the owner's own theme.
  await page.getByTestId("bouton-verrouiller").click();
  await deverrouiller(page, "proprietaire", "123456");
  expect(await page.getByTestId("nav-equipe").count()).toBe(1);
  await expect.poll(() => themeAffiche(page)).toBe("sombre");

  // ...and the collaborator gets her own theme back at her next unlock.
  await page.getByTestId("bouton-verrouiller").click();
  await deverrouiller(page, "aline", "654321");
  await expect.poll(() => themeAffiche(page)).toBe("clair");
  await page.getByTestId("bouton-verrouiller").click();
  await deverrouiller(page, "proprietaire", "123456");

  // A revoked account can no longer unlock.
  await page.getByTestId("nav-equipe").click();
  await page
    .locator('tr[data-identifiant="aline"]')
    .getByRole("button", { name: "Révoquer" })
    .click();
  await expect
    .poll(() => page.getByTestId("message-equipe").innerText())
    .toBe("Accès de aline révoqué immédiatement.");
  await page.getByTestId("bouton-verrouiller").click();
  await page.getByTestId("ecran-connexion").waitFor();
  // Only the owner is still active, so the account is typed, not chosen.
  const identifiant = page.getByTestId("login-identifiant");
  await identifiant.fill("aline");
  await page.getByTestId("login-pin").fill("654321");
  expect(await identifiant.inputValue()).toBe("aline");
  await page.getByTestId("bouton-deverrouiller").click();
  await expect
    .poll(() => page.getByTestId("ecran-connexion").innerText())
    .toContain("Ce compte a été révoqué par le Propriétaire.");
  expect(erreurs).toEqual([]);
});
