// Owner and collaborator on two devices, end to end: the real host in browser mode serving the
// owner's own screens, and a phone (a second browser context, Android, 390×844) talking to the
// LAN server on loopback. Invitation, first access, a record each way, an offline save replayed
// when the owner's server comes back, an accepted change kept across a kill -9 of the host, and
// the owner's revocation.
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import {
  activerPartageWifi,
  creerCollaborateur,
  creerProprietaire,
  lancerProprietaire,
  texte,
} from "./outils/equipeProprietaire";
import {
  demarrerHoteNavigateur,
  type HoteNavigateur,
  type ZobrixLance,
} from "./outils/lancerZobrix";
import { OPTIONS_TELEPHONE, saisirDepense } from "./outils/telephone";

let zobrix: ZobrixLance;
let contexteTelephone: BrowserContext;
let portWifi = 0;
let hoteRelance: HoteNavigateur | undefined;

beforeAll(async () => {
  ({ zobrix, portWifi } = await lancerProprietaire());
  // The phone: a second context of the same browser, its own storage.
  contexteTelephone = await zobrix.navigateur.newContext(OPTIONS_TELEPHONE);
}, 60_000);

afterAll(async () => {
  await hoteRelance?.arreter();
  await zobrix?.fermer();
});

/** The owner's cash-book list ("Caisse"), reloaded from the home screen. */
async function ouvrirCaisse(page: Page): Promise<void> {
  await page.getByTestId("nav-accueil").click();
  await page.getByTestId("acces-module5").click();
}

it("propriétaire et téléphone : invitation, premier accès, fiches dans les deux sens, file hors ligne, panne de l'hôte, révocation", async () => {
  const proprietaire = zobrix.page;
  const telephone = await contexteTelephone.newPage();
  const erreurs: string[] = [];
  for (const page of [proprietaire, telephone])
    page.on("pageerror", (e) => erreurs.push(e.message));

  // The owner starts, turns sharing on and invites Awa.
  await creerProprietaire(proprietaire, zobrix.url);
  const urlBase = await activerPartageWifi(proprietaire);
  expect(new URL(urlBase).port).toBe(String(portWifi));
  const code = await creerCollaborateur(proprietaire, {
    nom: "Awa Ngoma",
    identifiant: "awa",
    motDePasse: "initial1",
    pin: "135790",
  });
  expect(await texte(proprietaire, "lien-invitation-genere")).toBe(
    `Lien exact : ${urlBase}/rejoindre-equipe?invite=${code}`,
  );
  // The server holds the account once the owner's change-driven push arrived (an unknown
  // identifier gets a fake salt that never says "first access").
  const origineLan = `http://127.0.0.1:${portWifi}`;
  await expect
    .poll(
      async () =>
        (
          (await (await fetch(`${origineLan}/api/wifi/salt?identifiant=awa`)).json()) as {
            premier_acces?: boolean;
          }
        ).premier_acces,
      { timeout: 20_000 },
    )
    .toBe(true);

  // The phone opens the invitation link (on loopback, never the address the server advertises).
  await telephone.goto(`${origineLan}/rejoindre-equipe?invite=${code}`);
  expect(await telephone.getByTestId("wifi-input-code").inputValue()).toBe(code);
  await telephone.getByTestId("btn-verifier-invitation-wifi").click();
  await expect
    .poll(() => texte(telephone, "info-rejoindre"))
    .toBe(
      "Invitation validée pour Awa Ngoma. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.",
    );
  expect(await telephone.getByTestId("wifi-login-identifiant").inputValue()).toBe("awa");
  await telephone.getByTestId("wifi-login-mdp").fill("initial1");
  await telephone.getByTestId("wifi-login-pin").fill("135790");
  await telephone.getByTestId("wifi-new-mdp").fill("portail-bleu");
  await telephone.getByTestId("wifi-new-mdp-confirm").fill("portail-bleu");
  await telephone.getByTestId("wifi-new-pin").fill("864209");
  await telephone.getByTestId("wifi-new-pin-confirm").fill("864209");
  await telephone.getByTestId("btn-connexion-collaborateur-wifi").click();
  const banniere = telephone.getByTestId("banniere-wifi-secondaire");
  await banniere.waitFor({ timeout: 60_000 });
  expect(await texte(telephone, "statut-wifi-secondaire")).toBe(
    "Connecté au Wi-Fi équipe · Awa Ngoma (Opérateur)",
  );
  // The owner sees the device and the account personalised on the phone.
  const jeton = await telephone.evaluate(() =>
    sessionStorage.getItem("zobrix-wifi-secondary-token"),
  );
  const ligneAppareil = proprietaire.locator(`tr[data-token-debut="${jeton?.slice(0, 10)}"]`);
  await ligneAppareil.waitFor({ timeout: 20_000 });
  expect(await ligneAppareil.innerText()).toContain("Téléphone / Tablette Android");
  await expect
    .poll(() => proprietaire.locator('tr[data-identifiant="awa"]').innerText(), {
      timeout: 20_000,
    })
    .toContain("Personnalisé");

  // A record saved on the phone shows in the owner's list.
  await telephone.getByTestId("acces-module5").click();
  await saisirDepense(telephone, "Peinture portail villa Ndaye");
  await telephone.getByTestId("bouton-enregistrer").waitFor({ state: "detached" });
  await ouvrirCaisse(proprietaire);
  await proprietaire.getByRole("cell", { name: "Peinture portail villa Ndaye" }).waitFor({
    timeout: 20_000,
  });

  // ...with its journal entry in the collaborator's name.
  await proprietaire.getByTestId("nav-journal").click();
  const entree = proprietaire
    .getByRole("row")
    .filter({ has: proprietaire.getByRole("cell", { name: "awa", exact: true }) })
    .filter({ hasText: "caisse_peinture:" });
  await expect.poll(() => entree.count(), { timeout: 10_000 }).toBe(1);

  // The owner corrects it; the phone's list follows.
  await ouvrirCaisse(proprietaire);
  await proprietaire.getByRole("button", { name: "Modifier" }).click();
  await proprietaire
    .getByLabel(/^Motif & chantier/)
    .fill("Peinture portail villa Ndaye (2 couches)");
  await proprietaire.getByTestId("bouton-enregistrer").click();
  await proprietaire.getByText("Modifications enregistrées.").waitFor();
  // The phone's narrow list has no reason column: its search finds the owner's wording.
  await telephone.getByTestId("recherche-module5").fill("2 couches");
  await telephone.getByRole("cell", { name: /^CAI-/ }).waitFor({ timeout: 20_000 });
  await telephone.getByTestId("recherche-module5").fill("");

  // The owner's server stops: the phone keeps its save in its queue.
  await proprietaire.getByTestId("nav-equipe").click();
  await proprietaire.getByTestId("btn-toggle-wifi").click();
  await expect
    .poll(() => texte(proprietaire, "badge-serveur-wifi"), { timeout: 20_000 })
    .toBe("Serveur Wi-Fi arrêté");
  await expect
    .poll(() => banniere.getAttribute("class"), { timeout: 15_000 })
    .toContain("hors-ligne");
  await saisirDepense(telephone, "Achat pinceaux sans réseau");
  await expect
    .poll(() => telephone.getByTestId("compteur-brouillons-wifi").textContent(), {
      timeout: 15_000,
    })
    .toBe(" · 1 opération(s) en attente");
  await telephone.getByText("2 éléments", { exact: true }).waitFor();

  // Sharing on again (same port): the phone's queue empties by itself, the owner has the record.
  await proprietaire.getByTestId("btn-toggle-wifi").click();
  await expect
    .poll(() => texte(proprietaire, "badge-serveur-wifi"), { timeout: 20_000 })
    .toBe(`Actif · ${urlBase}`);
  await telephone
    .getByTestId("compteur-brouillons-wifi")
    .waitFor({ state: "detached", timeout: 20_000 });
  expect(await banniere.getAttribute("class")).toContain("en-ligne");
  await ouvrirCaisse(proprietaire);
  await proprietaire.getByRole("cell", { name: "Achat pinceaux sans réseau" }).waitFor({
    timeout: 20_000,
  });

  // The owner's page is away (nothing pulls): a phone save is accepted by the server only, then
  // the host is killed. Restarted on its profile and port, sharing on again: the change arrives.
  await proprietaire.goto("about:blank");
  await telephone.getByTestId("ajouter-module5").waitFor();
  await saisirDepense(telephone, "Enduit façade avant la panne");
  await telephone.getByTestId("bouton-enregistrer").waitFor({ state: "detached" });
  expect(await telephone.getByTestId("compteur-brouillons-wifi").count()).toBe(0);
  zobrix.processus.kill("SIGKILL");
  await new Promise((fin) => zobrix.processus.once("close", fin));
  hoteRelance = await demarrerHoteNavigateur({
    dossierUtilisateur: zobrix.dossierUtilisateur,
    arguments: ["--port", String(zobrix.port)],
  });
  await proprietaire.goto(hoteRelance.url);
  await proprietaire.getByTestId("accueil").waitFor({ timeout: 20_000 });
  expect(await activerPartageWifi(proprietaire)).toBe(urlBase);
  await ouvrirCaisse(proprietaire);
  await proprietaire.getByRole("cell", { name: "Enduit façade avant la panne" }).waitFor({
    timeout: 20_000,
  });

  // Revoked from the owner's screen, the phone is back on the join page with the reason.
  await proprietaire.getByTestId("nav-equipe").click();
  await ligneAppareil.getByText("Révoquer cet appareil").click();
  await expect
    .poll(() => texte(proprietaire, "message-equipe"))
    .toBe("Appareil « awa (Téléphone / Tablette Android) » déconnecté et révoqué immédiatement.");
  await telephone.getByTestId("ecran-rejoindre-equipe").waitFor({ timeout: 15_000 });
  expect(await texte(telephone, "erreur-rejoindre")).toBe("Session révoquée par le Propriétaire.");
  expect(erreurs).toEqual([]);
}, 240_000);
