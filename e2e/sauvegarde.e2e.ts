// Encrypted backup end to end: the real host in browser mode serving the real build. A backup
// is exported through the host into Documents, the data changed, a copy with one byte flipped
// refused without touching anything, then the backup restored: the records come back and the
// audit chain stays intact. The file is also opened with Node's own crypto.
import { createDecipheriv, pbkdf2Sync } from "node:crypto";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { type Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";
import { creerProprietaireAvecExemples } from "./outils/premierDemarrage";

const DOSSIER_APPLICATION = "ZOBRIX Diveviz Evorarir Edi";
const PHRASE = "Façade Villa 12 ✓";

let zobrix: ZobrixLance | undefined;

beforeAll(async () => {
  zobrix = await lancerZobrix({ contexte: { viewport: { width: 1280, height: 860 } } });
});

afterAll(async () => {
  await zobrix?.fermer();
});

const texte = (page: Page, testId: string) => page.getByTestId(testId).textContent();

async function totalFiches(page: Page): Promise<string | null> {
  await page.getByTestId("nav-accueil").click();
  await page.getByTestId("accueil").waitFor();
  return texte(page, "kpi-total-fiches");
}

async function choisirEtConfirmer(page: Page, fichier: string, phrase: string): Promise<void> {
  await page.getByTestId("fichier-restaurer-sauvegarde").setInputFiles(fichier);
  await page.getByTestId("modal-sauvegarde").waitFor();
  await page.getByTestId("input-phrase-sauvegarde").fill(phrase);
  await page.getByTestId("confirmer-sauvegarde").click();
}

it("exports, refuses a flipped byte untouched, restores the data with the journal chain intact", async () => {
  const page = zobrix!.page;
  await creerProprietaireAvecExemples(page, zobrix!.url);

  // Export: a click then Enter at once still writes one file.
  await page.getByTestId("bouton-parametres").click();
  await page.getByTestId("btn-exporter-sauvegarde").click();
  const champ = page.getByTestId("input-phrase-sauvegarde");
  expect(await champ.getAttribute("type")).toBe("password");
  expect(await champ.getAttribute("autocomplete")).toBe("off");
  await champ.fill("12345");
  await champ.press("Enter");
  expect(await texte(page, "erreur-sauvegarde")).toBe(
    "La phrase secrète doit contenir au moins 6 caractères.",
  );
  await champ.fill(PHRASE);
  await page.getByTestId("confirmer-sauvegarde").click();
  await page.keyboard.press("Enter");
  await page.getByTestId("modal-sauvegarde").waitFor({ state: "detached", timeout: 30_000 });
  const message = await texte(page, "message-parametres");
  expect(message).toMatch(
    /^Sauvegarde chiffrée AES-256-GCM créée\. Fichier enregistré dans : .*pnt-sauvegarde-\d+\.zobrix\.json/,
  );
  const dossier = join(zobrix!.dossierUtilisateur, "Documents", DOSSIER_APPLICATION);
  const fichiers = readdirSync(dossier);
  expect(fichiers).toHaveLength(1);
  expect(fichiers[0]).toMatch(/^pnt-sauvegarde-\d+\.zobrix\.json$/);
  const chemin = join(dossier, fichiers[0]);

  // The file opens with Node's PBKDF2 and AES-256-GCM.
  const enveloppe = JSON.parse(readFileSync(chemin, "utf8"));
  expect(enveloppe).toMatchObject({
    version: 1,
    algorithme: "AES-256-GCM",
    kdf: "PBKDF2-SHA-256",
    iterations: 600000,
  });
  const cle = pbkdf2Sync(Buffer.from(PHRASE), Buffer.from(enveloppe.sel), 600000, 32, "sha256");
  const donnees = Buffer.from(enveloppe.donnees);
  const dechiffreur = createDecipheriv("aes-256-gcm", cle, Buffer.from(enveloppe.iv));
  dechiffreur.setAuthTag(donnees.subarray(-16));
  const contenu = JSON.parse(
    Buffer.concat([dechiffreur.update(donnees.subarray(0, -16)), dechiffreur.final()]).toString(),
  );
  expect(contenu.application).toBe("com.zobrix.zuzizir_ivedazez");
  expect(contenu.chantiers_peinture).toHaveLength(3);

  // Change the data: the examples go.
  await page.getByTestId("btn-effacer-exemples").click();
  await page.getByText("15 exemples supprimés (vos fiches réelles sont préservées).").waitFor();
  expect(await totalFiches(page)).toBe("0");

  // One number of the data changed: refused with the one message, nothing restored.
  const altere = join(zobrix!.dossierUtilisateur, "altere.zobrix.json");
  enveloppe.donnees[5] = (enveloppe.donnees[5] + 1) % 256;
  writeFileSync(altere, JSON.stringify(enveloppe, null, 2));
  await page.getByTestId("bouton-parametres").click();
  await choisirEtConfirmer(page, altere, PHRASE);
  await page
    .getByText("Phrase secrète incorrecte ou fichier de sauvegarde invalide.")
    .waitFor({ timeout: 30_000 });
  expect(await page.getByTestId("input-phrase-sauvegarde").inputValue()).toBe(PHRASE);
  await page.getByText("Annuler").click();
  expect(await totalFiches(page)).toBe("0");

  // The backup itself: every record back, one audit entry, chain intact.
  await page.getByTestId("bouton-parametres").click();
  await choisirEtConfirmer(page, chemin, PHRASE);
  await page.getByTestId("modal-sauvegarde").waitFor({ state: "detached", timeout: 30_000 });
  expect(await texte(page, "message-parametres")).toContain(
    "Sauvegarde restaurée : 5 module(s), 15 fiche(s).",
  );
  expect(await totalFiches(page)).toBe("15");
  await page.getByTestId("nav-journal").click();
  await page.getByText("RESTAURATION_SAUVEGARDE").waitFor();
  await page.getByTestId("btn-verifier-journal").click();
  await page.waitForFunction(() =>
    document.querySelector('[data-testid="resultat-journal"]')?.textContent?.startsWith("Chaîne"),
  );
  // Initialisation, examples, clearing, restore.
  expect(await texte(page, "resultat-journal")).toBe("Chaîne SHA-256 intacte (4 entrées).");
});
