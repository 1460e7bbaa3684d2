// CSV end to end: the real host in browser mode serving the real build. The module-1
// list is exported through the host into the user's Documents and read back by
// Python's csv module; a crafted spreadsheet file is imported through the file
// chooser, then a file with one bad line is refused whole.
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { type Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";
import { creerProprietaireAvecExemples } from "./outils/premierDemarrage";

let zobrix: ZobrixLance | undefined;
let page: Page;

beforeAll(async () => {
  zobrix = await lancerZobrix({
    contexte: { viewport: { width: 1280, height: 860 } },
    naviguer: false,
  });
  page = zobrix.page;
  await creerProprietaireAvecExemples(page, zobrix.url);
  await page.getByTestId("nav-module1").click();
});

afterAll(async () => {
  await zobrix?.fermer();
});

const message = () => page.getByTestId("message-info-module").locator("span").textContent();

/** Exports the shown list; answers the saved file's path. */
async function exporter(nombre: number): Promise<string> {
  await page.getByTestId("csv-export-module1").click();
  const attendu = new RegExp(
    `^${nombre} ligne\\(s\\) CSV exportée\\(s\\)\\. Fichier enregistré dans : `,
  );
  await page.getByText(attendu).waitFor({ timeout: 30_000 });
  return (await message())!.replace(attendu, "");
}

/** Rows of a CSV file as Python's csv module reads it (semicolon dialect, BOM dropped). */
function lireAvecPython(chemin: string): string[][] {
  const script =
    "import csv, json, sys\n" +
    "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n" +
    "    print(json.dumps(list(csv.reader(f, delimiter=';'))))";
  return JSON.parse(execFileSync("python3", ["-c", script, chemin]).toString());
}

it("exports the list into Documents in a form Python's csv module reads back", async () => {
  const chemin = await exporter(3);
  const jour = await page.evaluate(() => new Date().toLocaleDateString("fr-FR"));
  expect(chemin).toBe(
    join(
      zobrix!.dossierUtilisateur,
      "Documents",
      "ZOBRIX Diveviz Evorarir Edi",
      `module1-${jour.replace(/\//g, "-")}.csv`,
    ),
  );
  const octets = readFileSync(chemin);
  expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
  const texte = octets.toString("utf8");
  expect(texte.split("\r\n")).toHaveLength(4);
  expect(texte.endsWith("\r\n")).toBe(false);

  const lignes = lireAvecPython(chemin);
  expect(lignes).toHaveLength(4);
  expect(lignes[0].slice(0, 2)).toEqual(["N° devis / chantier", "Date devis / début"]);
  expect(lignes[0]).toHaveLength(14);
  const premier = lignes.find((l) => l[0] === "PNT-CH-001")!;
  expect(premier.slice(1, 3)).toEqual(["25/11/2026", "06/12/2026"]);
  expect(premier[8]).toBe("528000");
  expect(premier[13]).toBe(
    "Salon blanc cassé + 3 chambres beige sable, 2 passes enduit fin + 2 couches satinée lessivable ; équipe de 3 manœuvres.",
  );
});

it("imports a spreadsheet's Windows-1252 file chosen in the file chooser, whole", async () => {
  // What a French spreadsheet saves: Windows-1252, ";" separators, spaces in numbers,
  // a currency, an ISO date, a quoted line break, and a formula-looking cell it protected.
  const lignes = [
    "Client / Propriétaire;Surface (m²);Prix au m²;Avance reçue;Date devis / début;observations",
    'Villa Djiri;1 200,5;2 000 FCFA;500 000;2026-12-01;"Deux couches\r\nfaçade"',
    "'=SOMME(A1);10;1000;0;5/1/2027;",
  ];
  const chemin = join(zobrix!.dossierUtilisateur, "import.csv");
  writeFileSync(chemin, Buffer.from(lignes.join("\r\n"), "latin1"));
  const choix = page.waitForEvent("filechooser");
  await page.getByTestId("csv-import-module1").click();
  await (await choix).setFiles(chemin);
  await page
    .getByText("2 ligne(s) importée(s) depuis le fichier CSV.")
    .waitFor({ timeout: 30_000 });
  await page.getByText(/^5 éléments/).waitFor();

  // Read back through a second export: computed totals, normalised dates, text kept.
  const lus = lireAvecPython(await exporter(5));
  const djiri = lus.find((l) => l[3] === "Villa Djiri")!;
  expect([djiri[1], djiri[6], djiri[7], djiri[8], djiri[9], djiri[10]]).toEqual([
    "01/12/2026",
    "1200.5",
    "2000",
    "2401000",
    "500000",
    "1901000",
  ]);
  expect(djiri[13]).toBe("Deux couches\r\nfaçade");
  const formule = lus.find((l) => l[3].endsWith("SOMME(A1)"))!;
  // Stored as typed; written protected again for the spreadsheet.
  expect(formule[3]).toBe("'=SOMME(A1)");
  expect(formule[1]).toBe("05/01/2027");
});

it("refuses a file with one bad line and imports nothing of it", async () => {
  const chemin = join(zobrix!.dossierUtilisateur, "refus.csv");
  writeFileSync(chemin, "nom_client;quantite\nBonne ligne;12\nMauvaise ligne;douze\n");
  const choix = page.waitForEvent("filechooser");
  await page.getByTestId("csv-import-module1").click();
  await (await choix).setFiles(chemin);
  await page
    .getByText(
      "Ligne 3, colonne « quantite » : « douze » n'est pas un nombre. Aucune ligne n'a été importée.",
    )
    .waitFor({ timeout: 30_000 });
  expect(await page.getByText(/^5 éléments/).count()).toBe(1);
});
