// Module lists at three window widths: no amount, date, quantity or reference cell of a
// list (nor a total) may have its text cut. The real host in browser mode, the example
// records of every module plus one job whose amounts run into hundreds of millions.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { CatalogueModules } from "../app/src/records/catalogue";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";
import { creerProprietaireAvecExemples } from "./outils/premierDemarrage";

let zobrix: ZobrixLance | undefined;
let page: Page;

beforeAll(async () => {
  zobrix = await lancerZobrix();
  page = zobrix.page;
  await page.setViewportSize({ width: 1366, height: 800 });
  await creerProprietaireAvecExemples(page, zobrix.url);
  // A large job: 9 999 m² at 99 999 FCFA is "999 890 001 FCFA", wider than any example.
  await page.getByTestId("acces-module1").click();
  await page.getByTestId("ajouter-module1").click();
  await page.getByLabel(/^Client \/ Propriétaire/).fill("Société Immobilière du Grand Marché");
  await page.getByLabel(/^Surface/).fill("9999");
  await page.getByLabel(/^Prix au m²/).fill("99999");
  await page.getByLabel(/^Avance reçue/).fill("0");
  await page.getByTestId("bouton-enregistrer").click();
  await page.getByText("Enregistrement créé avec succès.").waitFor();
}, 120_000);

afterAll(async () => {
  await zobrix?.fermer();
});

/** Through the side bar, else the phone's bottom bar, else its "Plus" drawer. */
async function ouvrirModule(id: string): Promise<void> {
  for (const entree of [`nav-${id}`, `bas-${id}`]) {
    const bouton = page.getByTestId(entree);
    if (await bouton.isVisible()) return bouton.click();
  }
  await page.getByTestId("btn-nav-plus").click();
  await page.getByTestId(`drawer-${id}`).click();
}

/** Texts of the figure cells of the shown list, and those whose text overflows its cell. */
function cellulesChiffres(): Promise<{ textes: string[]; coupees: string[] }> {
  return page.evaluate(async () => {
    // One frame: widths are set before the first paint, checked after it.
    await new Promise((fin) => requestAnimationFrame(() => requestAnimationFrame(fin)));
    const cellules = Array.from(
      document.querySelectorAll<HTMLTableCellElement>(".table-module td.cellule-chiffre"),
    );
    return {
      textes: cellules.map((c) => c.textContent ?? ""),
      coupees: cellules
        .filter((c) => c.scrollWidth > c.clientWidth)
        .map((c) => `${c.textContent} (${c.scrollWidth} > ${c.clientWidth})`),
    };
  });
}

it("never cuts an amount, a date, a quantity or a reference, at 1366, 1024 and 390 px", async () => {
  for (const [largeur, hauteur] of [
    [1366, 800],
    [1024, 768],
    [390, 844],
  ]) {
    await page.setViewportSize({ width: largeur, height: hauteur });
    // The shell takes its new layout on the resize event: until then the old bars still show.
    await page.locator(`.shell.disposition-${largeur < 640 ? "telephone" : "large"}`).waitFor();
    for (const module of CatalogueModules) {
      await ouvrirModule(module.id);
      await page.locator(".table-module tbody td.cellule-chiffre").first().waitFor();
      const { textes, coupees } = await cellulesChiffres();
      const dossier = process.env.ZOBRIX_CAPTURES;
      if (dossier) await page.screenshot({ path: `${dossier}/listes-${largeur}-${module.id}.png` });
      expect(coupees, `${module.id} à ${largeur} px`).toEqual([]);
      // The example references are all there, whole (the phone shows a dot, not "EX").
      const tout = textes.join(" ");
      for (const exemple of module.exemples)
        expect(tout, `${module.id} à ${largeur} px`).toContain(String(exemple[module.colonnes[0]]));
      if (module.id === "module1") expect(tout).toContain("999\u00a0890\u00a0001 FCFA");
    }
  }
}, 120_000);
