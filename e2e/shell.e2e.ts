// Start, first-run initialisation, home, journal, lock and unlock, end to end: the real
// host in browser mode serving the real build, driven by Debian's Chromium.
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";

// One host and one browser profile for the whole file: the owner made by the first
// test is in the store the second test logs in to.
let zobrix: ZobrixLance;
let profil: BrowserContext;
let adresse = "";

beforeAll(async () => {
  zobrix = await lancerZobrix();
  profil = zobrix.contexte;
  adresse = zobrix.url;
});

afterAll(async () => {
  await zobrix?.fermer();
});

const texte = (page: Page, testId: string) => page.getByTestId(testId).textContent();

it("first start → initialisation → home → examples → journal → lock → wrong PIN → unlock → reload", async () => {
  const page = zobrix.page;
  await page.setViewportSize({ width: 1280, height: 800 });

  // First run: the draft survives a reload, without the PIN.
  await page.getByTestId("ecran-initialisation").waitFor();
  await page.getByTestId("champ-identifiant").fill("Chef Mbemba");
  await page.getByTestId("champ-pin").fill("24ab6810");
  expect(await page.getByTestId("champ-pin").inputValue()).toBe("246810");
  await page.getByText("Configurer ma structure").click();
  await page.getByLabel("Nom de votre structure").fill("Peintures Mbemba");
  await page.reload();
  await page.getByLabel("Nom de votre structure").waitFor();
  expect(await page.getByLabel("Nom de votre structure").inputValue()).toBe("Peintures Mbemba");
  await page.getByText("Précédent").click();
  expect(await page.getByTestId("champ-pin").inputValue()).toBe("");
  await page.getByTestId("champ-pin").fill("246810");
  await page.getByTestId("bouton-creer-proprietaire").click();

  // Home: empty store, then the fifteen examples.
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });
  expect(await page.getByText("Tableau de bord — Peintures Mbemba").count()).toBe(1);
  expect(await texte(page, "kpi-total-fiches")).toBe("0");
  await page.getByTestId("charger-exemples-accueil").click();
  await page.waitForFunction(
    () => document.querySelector('[data-testid="kpi-total-fiches"]')?.textContent === "15",
  );

  // Journal: two entries, chain intact.
  await page.getByTestId("nav-journal").click();
  await page.getByTestId("ecran-journal").waitFor();
  await page.getByText("GENERATION_EXEMPLES").waitFor();
  await page.getByTestId("btn-verifier-journal").click();
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="resultat-journal"]')?.textContent?.startsWith("Chaîne"),
  );
  expect(await texte(page, "resultat-journal")).toBe("Chaîne SHA-256 intacte (2 entrées).");

  // Manual lock, a wrong PIN, then the right one.
  await page.getByTestId("bouton-verrouiller").click();
  await page.getByTestId("ecran-connexion").waitFor();
  expect(await page.getByText("Session verrouillée manuellement.").count()).toBe(1);
  await page.getByTestId("login-pin").fill("111111");
  await page.getByTestId("bouton-deverrouiller").click();
  await page.getByText("Code PIN incorrect. Veuillez réessayer.").waitFor({ timeout: 30_000 });
  expect(await page.getByTestId("login-pin").inputValue()).toBe("");
  await page.getByTestId("login-pin").fill("246810");
  await page.getByTestId("bouton-deverrouiller").click();
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });

  // A reload keeps the open session; a new window (new start) asks for the PIN.
  await page.reload();
  await page.getByTestId("accueil").waitFor();
  expect(await texte(page, "kpi-total-fiches")).toBe("15");
  const nouvelleFenetre = await profil.newPage();
  await nouvelleFenetre.goto(adresse);
  await nouvelleFenetre.getByTestId("ecran-connexion").waitFor();
  expect(
    await nouvelleFenetre
      .getByText("Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.")
      .count(),
  ).toBe(1);
  await page.close();
  await nouvelleFenetre.close();
});

it("phone width: bottom bar, more menu and context bar lead to the journal and back home", async () => {
  // Same profile as above: the owner exists, so a new window starts on the login screen.
  const page = await profil.newPage();
  await page.setViewportSize({ width: 360, height: 740 });
  await page.goto(adresse);
  await page.getByTestId("ecran-connexion").waitFor();
  await page.getByTestId("login-pin").fill("246810");
  await page.getByTestId("bouton-deverrouiller").click();
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });

  expect(await page.getByTestId("barre-navigation-bas").isVisible()).toBe(true);
  expect(await page.getByTestId("bouton-theme").count()).toBe(0);
  expect(await page.getByTestId("btn-retour-header").count()).toBe(0);
  await page.getByTestId("btn-nav-plus").click();
  await page.getByTestId("drawer-plus").getByText("Audit SHA-256").click();
  await page.getByTestId("ecran-journal").waitFor();
  expect(await page.getByTestId("barre-navigation-bas").count()).toBe(0);
  await page.getByTestId("btn-retour-contextuel").click();
  await page.getByTestId("accueil").waitFor();
  const largeurPage = await page.evaluate(() => document.documentElement.scrollWidth);
  expect(largeurPage).toBeLessThanOrEqual(360);
  await page.close();
});
