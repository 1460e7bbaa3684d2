/* global window, console, process */
// Screenshots of the module screen alone (list, form, record view, dialogs), wide
// and at 360 px, into /tmp/zobrix-captures-module. Usage: node bench/module/captures.mjs [module]
import { build, preview } from "vite";
import { lancerChromium } from "../commun/chromium.mjs";
import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const ici = path.dirname(fileURLToPath(import.meta.url));
const moduleId = process.argv[2] ?? "module1";
const theme = process.argv[3] ?? "clair";
const dossier = "/tmp/zobrix-captures-module";
mkdirSync(dossier, { recursive: true });
await build({ configFile: path.join(ici, "vite.config.ts") });
const serveur = await preview({
  configFile: path.join(ici, "vite.config.ts"),
  preview: { host: "127.0.0.1", port: 0, strictPort: false },
});
const navigateur = await lancerChromium();
try {
  for (const [largeur, hauteur, nom] of [
    [1280, 860, "large"],
    [800, 900, "moyen"],
    [360, 760, "tel"],
  ]) {
    const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur } });
    await page.goto(`${serveur.resolvedUrls.local[0]}?n=0&module=${moduleId}&theme=${theme}`);
    await page.waitForFunction(() => Boolean(window.bancModule));
    await page.evaluate(() => window.bancModule.preparer());
    await page.evaluate(() => window.bancModule.premierRendu());
    const capture = (etape) =>
      page.screenshot({
        path: `${dossier}/${moduleId}-${theme}-${nom}-${etape}.png`,
        fullPage: true,
      });
    await capture("1-liste");
    await page.getByTestId(`ajouter-${moduleId}`).click();
    await page.getByTestId("bouton-enregistrer").click();
    await capture("2-formulaire-erreurs");
    await page.getByTestId("btn-fermer-vue-module").click();
    if (nom === "tel") {
      await page.getByTestId(`btn-actions-ligne-${moduleId}`).first().click();
      await capture("3-actions-ligne");
      await page.getByTestId(`action-ouvrir-${moduleId}`).click();
    } else {
      await page.getByRole("button", { name: "Ouvrir" }).first().click();
    }
    await capture("4-fiche");
    await page.getByTestId(`supprimer-fiche-${moduleId}`).click();
    await capture("5-suppression");
    await page.close();
  }
  console.log(`Captures dans ${dossier}`);
} finally {
  await navigateur.close();
  serveur.httpServer.close();
}
