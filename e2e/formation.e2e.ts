// Training, help and about end to end: module 1 passed with 20/20, its certificate saved
// as a PDF under Documents and read back; help and about reached from the side bar.
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";

const DOSSIER_APPLICATION = "ZOBRIX Diveviz Evorarir Edi";

let zobrix: ZobrixLance | undefined;

beforeAll(async () => {
  zobrix = await lancerZobrix({
    contexte: { viewport: { width: 1366, height: 900 } },
    naviguer: false,
  });
});

afterAll(async () => {
  await zobrix?.fermer();
});

/** Today as the interface writes it (the host and the browser share this machine's clock). */
function aujourdhui(): string {
  const d = new Date();
  const deux = (n: number) => String(n).padStart(2, "0");
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()}`;
}

it("passes module 1 and saves its certificate, then opens help and about from the side bar", async () => {
  const page = zobrix!.page;
  await page.goto(zobrix!.url);
  await page.getByTestId("ecran-initialisation").waitFor();
  await page.getByTestId("champ-identifiant").fill("Chef Mbemba");
  await page.getByTestId("champ-pin").fill("246810");
  await page.getByTestId("bouton-creer-proprietaire").click();
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });

  await page.getByTestId("nav-formation").click();
  await page.getByTestId("ecran-formation").waitFor();
  await page.getByTestId("evaluer-module1").click();
  const quiz = page.getByTestId("quiz-formation");
  const bonnes = [
    "Chantier peinture",
    "N° devis / chantier",
    "Devis officiel et facture chantier peinture bâtiment A4",
    "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
    "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
  ];
  for (const texte of bonnes) await quiz.getByLabel(texte, { exact: true }).check();
  await page.getByTestId("soumettre-quiz-formation").click();
  await page
    .getByText(/20\/20 \(5\/5 bonnes réponses\)\. Certificat officiel débloqué !/)
    .waitFor();

  await page.getByTestId("certificat-module1").click();
  const dialogue = page.getByRole("dialog", { name: "Titre officiel ZOBRIX" });
  const reference = (await dialogue.getByText(/CERT-PNT-MODULE1-\d{4}/).textContent())!.match(
    /CERT-PNT-MODULE1-\d{4}/,
  )![0];
  await dialogue.getByTestId("telecharger-titre-pdf").click();
  await dialogue.getByText(/^Fichier enregistré dans : /).waitFor({ timeout: 60_000 });

  const dossier = join(zobrix!.dossierUtilisateur, "Documents", DOSSIER_APPLICATION);
  const fichier = readdirSync(dossier).find((nom) => nom === `Certificat-ZOBRIX-${reference}.pdf`);
  expect(fichier).toBeDefined();
  const texte = execFileSync("pdftotext", ["-layout", join(dossier, fichier!), "-"]).toString();
  for (const attendu of ["CERTIFICAT", "Chef Mbemba", "20/20", reference, aujourdhui()]) {
    expect(texte).toContain(attendu);
  }
  await dialogue.getByRole("button", { name: "Fermer" }).click();

  await page.getByTestId("nav-aide").click();
  await page.getByTestId("ecran-aide").waitFor();
  await page.getByText("Travail 100 % hors ligne et données locales", { exact: false }).waitFor();
  await page.getByTestId("nav-apropos").click();
  await page.getByTestId("ecran-apropos").waitFor();
  expect(await page.getByTestId("ecran-apropos").textContent()).toContain("Version publique 1.0.1");
});
