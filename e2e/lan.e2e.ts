// Owner-side LAN sharing end to end: the real host in browser mode serving the real
// build. The owner enables sharing, creates a collaborator, the QR code on screen is
// read back with zbarimg, a device logs in over loopback, sends a change that reaches
// the owner's store, and the owner revokes it.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { decoderFichierAvecZbar } from "../app/src/lan/qr/testZbar";
import { AppareilWifi } from "./outils/appareilWifi";
import {
  activerPartageWifi,
  creerCollaborateur,
  creerProprietaire,
  lancerProprietaire,
  texte,
} from "./outils/equipeProprietaire";
import type { ZobrixLance } from "./outils/lancerZobrix";

let zobrix: ZobrixLance;
let portWifi = 0;

beforeAll(async () => {
  ({ zobrix, portWifi } = await lancerProprietaire());
});

afterAll(async () => {
  await zobrix?.fermer();
});

// ZOBRIX_CAPTURES=<folder> keeps screenshots of the team screen at three widths.
async function capturer(page: Page, nom: string): Promise<void> {
  const dossier = process.env.ZOBRIX_CAPTURES;
  if (!dossier) return;
  for (const largeur of [1366, 1024, 390]) {
    await page.setViewportSize({ width: largeur, height: 900 });
    await page.screenshot({ path: `${dossier}/lan-${nom}-${largeur}.png`, fullPage: true });
  }
  await page.setViewportSize({ width: 1366, height: 900 });
}

function lireQr(png: Buffer): string {
  const dossier = mkdtempSync(join(tmpdir(), "zobrix-qr-e2e-"));
  try {
    const chemin = join(dossier, "qr.png");
    writeFileSync(chemin, png);
    return decoderFichierAvecZbar(chemin).toString("utf8").replace(/\n$/, "");
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
}

it("partage Wi-Fi : activer, inviter (QR lu par zbarimg), appareil connecté, changement reçu, révocation", async () => {
  const page = zobrix.page;
  const erreurs: string[] = [];
  page.on("pageerror", (e) => erreurs.push(e.message));
  await creerProprietaire(page, zobrix.url);

  // Enable sharing: the badge shows the address the server advertises.
  const urlBase = await activerPartageWifi(page);
  expect(new URL(urlBase).port).toBe(String(portWifi));
  expect(await texte(page, "message-equipe")).toBe(
    `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
  );
  expect(await texte(page, "btn-toggle-wifi")).toBe("Arrêter le partage Wi-Fi");

  // A collaborator: the invitation link is on the server's address, the QR code says the same.
  const code = await creerCollaborateur(page, {
    nom: "Aline Mabiala",
    identifiant: "aline",
    motDePasse: "abc123",
    pin: "654321",
  });
  const lien = `${urlBase}/rejoindre-equipe?invite=${code}`;
  expect(await texte(page, "lien-invitation-genere")).toBe(`Lien exact : ${lien}`);
  const qr = page.getByTestId("qr-invitation-wifi");
  expect(await qr.getAttribute("alt")).toBe(`QR Code invitation ${code}`);
  expect(lireQr(await qr.screenshot())).toBe(lien);
  await capturer(page, "equipe-invitation");

  // The device logs in over loopback once the snapshot with the account reached the server
  // (an unknown identifier gets a fake salt too, but never "first access").
  const appareil = new AppareilWifi(portWifi);
  await expect
    .poll(
      async () => (await appareil.requete("/api/wifi/salt?identifiant=aline")).corps.premier_acces,
      { timeout: 20_000 },
    )
    .toBe(true);
  const libelle = "<b>Téléphone</b> d'Aline";
  const connexion = await appareil.connecter({
    identifiant: "aline",
    pin: "654321",
    motDePasse: "abc123",
    nouveauPin: "112233",
    nouveauMdp: "nouveau-mdp",
    libelle,
    codeInvite: code,
  });
  expect(connexion.statut).toBe(200);

  // The owner sees the device (its label as text) and the account personalised.
  const ligne = page.locator(`tr[data-token-debut="${appareil.jeton.slice(0, 10)}"]`);
  await ligne.waitFor({ timeout: 20_000 });
  await capturer(page, "equipe-appareil");
  expect(await ligne.innerText()).toContain(libelle);
  expect(await page.locator("table b").count()).toBe(0);
  await expect
    .poll(() => page.locator('tr[data-identifiant="aline"]').innerText(), { timeout: 20_000 })
    .toContain("Personnalisé");

  // A change accepted from the device reaches the owner's store and its journal.
  const envoi = await appareil.requete("/api/wifi/mutate", {
    op_uuid: "e2e-op-1",
    type: "upsert",
    table: "clients_equipe",
    record: { id: "e2e-contact-1", nom: "Client Wi-Fi" },
  });
  expect(envoi.statut).toBe(200);
  await page.getByTestId("nav-accueil").click();
  await expect.poll(() => texte(page, "kpi-total-fiches"), { timeout: 20_000 }).toBe("1");
  await page.getByTestId("nav-journal").click();
  await expect
    .poll(() => page.getByTestId("ecran-journal").innerText(), { timeout: 10_000 })
    .toContain("clients_equipe:e2e-contact-1");

  // Revocation: the row goes, the device's next request is refused.
  await page.getByTestId("nav-equipe").click();
  await ligne.getByText("Révoquer cet appareil").click();
  await expect
    .poll(() => texte(page, "message-equipe"))
    .toBe(`Appareil « aline (${libelle}) » déconnecté et révoqué immédiatement.`);
  await capturer(page, "equipe-revocation");
  expect(await ligne.count()).toBe(0);
  const apres = await appareil.requete("/api/wifi/snapshot");
  expect(apres.statut).toBe(401);
  expect(apres.corps.erreur).toBe("Session révoquée par le Propriétaire.");

  // Stop: one last pull, then the server is off.
  await page.getByTestId("btn-toggle-wifi").click();
  await expect.poll(() => texte(page, "badge-serveur-wifi")).toBe("Serveur Wi-Fi arrêté");
  // The badge and the message come from two updates: the message may follow a moment later.
  await expect
    .poll(() => texte(page, "message-equipe"))
    .toBe("Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.");
  expect(erreurs).toEqual([]);
}, 180_000);
