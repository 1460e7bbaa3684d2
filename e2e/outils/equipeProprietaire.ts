// The owner's own screens in the LAN end-to-end tests: first start, the team screen's sharing
// toggle and the collaborator form. The LAN server gets a port of the test's own.
import type { Page } from "playwright-core";
import { expect } from "vitest";
import { portLibre } from "./appareilWifi";
import { lancerZobrix, type ZobrixLance } from "./lancerZobrix";

export const texte = (page: Page, testId: string) => page.getByTestId(testId).innerText();

/**
 * The host in browser mode and the owner's page (1366×900, not loaded yet), whose LAN server
 * will listen on a free port of this test's own rather than the shared default.
 */
export async function lancerProprietaire(): Promise<{ zobrix: ZobrixLance; portWifi: number }> {
  const zobrix = await lancerZobrix({
    contexte: { viewport: { width: 1366, height: 900 } },
    naviguer: false,
  });
  const portWifi = await portLibre();
  // Only on the host's pages: a blank page has no storage to write.
  await zobrix.page.addInitScript((p) => {
    if (location.protocol === "http:") localStorage.setItem("zobrix-port-wifi", String(p));
  }, portWifi);
  return { zobrix, portWifi };
}

/** First start: the owner's account with PIN 123456, up to the home screen. */
export async function creerProprietaire(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.getByTestId("champ-pin").fill("123456");
  await page.getByTestId("bouton-creer-proprietaire").click();
  await page.getByTestId("accueil").waitFor({ timeout: 20_000 });
}

/** Team screen, "Activer le partage Wi-Fi local": the base address the badge then shows. */
export async function activerPartageWifi(page: Page): Promise<string> {
  await page.getByTestId("nav-equipe").click();
  await page.getByTestId("ecran-equipe").waitFor();
  expect(await texte(page, "badge-serveur-wifi")).toBe("Serveur Wi-Fi arrêté");
  await page.getByTestId("btn-toggle-wifi").click();
  await expect
    .poll(() => texte(page, "badge-serveur-wifi"), { timeout: 20_000 })
    .toMatch(/^Actif · http:\/\//);
  return (await texte(page, "badge-serveur-wifi")).slice("Actif · ".length);
}

/** Creates a collaborator on the team screen: the code of the invitation shown. */
export async function creerCollaborateur(
  page: Page,
  c: { nom: string; identifiant: string; motDePasse: string; pin: string },
): Promise<string> {
  await page.getByTestId("collab-nom").fill(c.nom);
  await page.getByTestId("collab-id").fill(c.identifiant);
  await page.getByTestId("collab-mdp").fill(c.motDePasse);
  await page.getByTestId("collab-pin").fill(c.pin);
  await page.getByTestId("btn-creer-collab").click();
  await expect
    .poll(() => texte(page, "message-equipe"), { timeout: 30_000 })
    .toMatch(/^Collaborateur créé/);
  const code = (await texte(page, "code-invitation-genere")).match(/\d{6}/)?.[0];
  if (!code) throw new Error("aucun code d'invitation affiché");
  return code;
}
