// First run of a fresh profile: the owner account, then the example records of the
// five modules, ending on the home screen.
import type { Page } from "playwright-core";

export async function creerProprietaireAvecExemples(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.getByTestId("ecran-initialisation").waitFor();
  await page.getByTestId("champ-identifiant").fill("Chef Mbemba");
  await page.getByTestId("champ-pin").fill("246810");
  await page.getByTestId("bouton-creer-proprietaire").click();
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });
  await page.getByTestId("charger-exemples-accueil").click();
  await page.waitForFunction(
    () => document.querySelector('[data-testid="kpi-total-fiches"]')?.textContent === "15",
  );
}
