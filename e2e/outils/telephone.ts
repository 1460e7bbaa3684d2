// A collaborator's phone in the end-to-end tests: the browser context options of an Android
// phone, and the module steps it takes.
import type { BrowserContextOptions, Page } from "playwright-core";
import { UA_ANDROID } from "./proprietaireSimule";

export const OPTIONS_TELEPHONE: BrowserContextOptions = {
  userAgent: UA_ANDROID,
  viewport: { width: 390, height: 844 },
  isMobile: true,
  hasTouch: true,
};

/** Fills and submits an expense of 12 500 in the open cash-book module ("Caisse"). */
export async function saisirDepense(page: Page, motif: string): Promise<void> {
  await page.getByTestId("ajouter-module5").click();
  await page.getByLabel(/^Type opération/).selectOption({ index: 1 });
  await page.getByLabel(/^Motif & chantier/).fill(motif);
  await page.getByLabel(/^Mode paiement/).selectOption({ index: 1 });
  await page.getByLabel(/^Entrée caisse/).fill("0");
  await page.getByLabel(/^Sortie \/ Dépense/).fill("12500");
  await page.getByTestId("bouton-enregistrer").click();
}
