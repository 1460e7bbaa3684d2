// A collaborator's phone (Android, 390×844) against the real host's LAN server on loopback,
// the owner played through the host's commands: join page from the link, working banner,
// offline save kept in the queue and replayed, a change accepted but not yet pulled surviving
// a kill -9 of the host, and the owner's revocation.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import {
  ARGUMENTS_CHROMIUM,
  demarrerHoteNavigateur,
  type HoteNavigateur,
} from "./outils/lancerZobrix";
import {
  collaborateur,
  commandeHote,
  connecterCollaborateur,
  portLibre,
  type CollaborateurSimule,
} from "./outils/proprietaireSimule";
import { OPTIONS_TELEPHONE, saisirDepense } from "./outils/telephone";

const TABLE = "caisse_peinture";
let hote: HoteNavigateur;
let navigateur: Browser;
let contexte: BrowserContext;
let page: Page;
let portLan: number;
let awa: CollaborateurSimule;
let jeton: string;

const origineLan = () => `http://127.0.0.1:${portLan}`;

function instantane() {
  const fiche = (n: number) => ({
    id: `caisse-${n}`,
    version_enregistrement: 1,
    numero_piece: `CAI-${n}`,
    date_operation: "02/12/2026",
    libelle_operation: `Avance chantier ${n}`,
    montant_entree: 50000 * n,
    montant_sortie: 0,
    est_formation: false,
  });
  return JSON.stringify({
    structure: { nomOrganisme: "Peintures Mbemba", devise: "FCFA" },
    comptes: [awa.compte],
    invitations: [],
    tables: { [TABLE]: [fiche(1), fiche(2)] },
    tombstones: [],
  });
}

async function demarrerLan() {
  await commandeHote(hote, "demarrer_serveur_wifi", { port: portLan, snapshotJson: instantane() });
}

/** Pulls as the owner does: the answer, then its `lot` confirmed once "stored". */
async function tirer(): Promise<Array<Record<string, unknown>>> {
  const resultat = await commandeHote(hote, "tirer_mutations_wifi");
  if (typeof resultat?.lot === "number") {
    await commandeHote(hote, "tirer_mutations_wifi", { acquitter: resultat.lot });
  }
  return (resultat?.mutations as Array<Record<string, unknown>>) ?? [];
}

const banniere = () => page.getByTestId("banniere-wifi-secondaire");

beforeAll(async () => {
  hote = await demarrerHoteNavigateur();
  portLan = await portLibre();
  awa = collaborateur("awa", "gestionnaire", "246810");
  await demarrerLan();
  jeton = await connecterCollaborateur(origineLan(), awa);
  navigateur = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ARGUMENTS_CHROMIUM,
  });
  contexte = await navigateur.newContext(OPTIONS_TELEPHONE);
  // The session as a finished log-in leaves it, once (a later log-out must stick).
  await contexte.addInitScript((t) => {
    if (localStorage.getItem("essai-jeton-pose")) return;
    sessionStorage.setItem("zobrix-wifi-secondary-token", t);
    localStorage.setItem("essai-jeton-pose", "1");
  }, jeton);
  page = await contexte.newPage();
}, 90_000);

afterAll(async () => {
  await navigateur?.close();
  await hote?.arreter();
});

describe("collaborator's phone against the host", () => {
  it("opens the invitation link on the join page with the code filled in", async () => {
    const autre = await navigateur.newContext(OPTIONS_TELEPHONE);
    const lien = await autre.newPage();
    await lien.goto(`${origineLan()}/rejoindre-equipe?invite=482913`);
    await lien.getByTestId("ecran-rejoindre-equipe").waitFor();
    expect(await lien.getByTestId("wifi-input-code").inputValue()).toBe("482913");
    expect(await lien.getByRole("heading", { name: "Rejoindre l'équipe" }).isVisible()).toBe(true);
    await autre.close();
  });

  it("works offline, replays, keeps an unpulled change across a kill -9, and follows a revocation", async () => {
    await page.goto(`${origineLan()}/`);
    await banniere().waitFor({ timeout: 30_000 });
    expect(await page.getByTestId("statut-wifi-secondaire").textContent()).toBe(
      "Connecté au Wi-Fi équipe · Awa Essai (Gestionnaire)",
    );
    expect(await page.getByTestId("kpi-total-fiches").textContent()).toBe("2");
    expect(await page.getByTestId("kpi-mode-collaborateur").textContent()).toContain(
      "Wi-Fi synchronisé",
    );
    // At phone width the card's words stay inside it and wrap between them, never inside one.
    const carte = await page
      .getByTestId("kpi-mode-collaborateur")
      .locator("strong")
      .evaluate((valeur) => {
        const texte = valeur.firstChild as Text;
        const coupes: string[] = [];
        let debut = 0;
        for (const mot of texte.data.split(" ")) {
          const portee = document.createRange();
          portee.setStart(texte, debut);
          portee.setEnd(texte, debut + mot.length);
          const lignes = new Set([...portee.getClientRects()].map((r) => Math.round(r.top)));
          if (lignes.size > 1) coupes.push(mot);
          debut += mot.length + 1;
        }
        return { coupes, deborde: valeur.scrollWidth > valeur.clientWidth };
      });
    expect(carte).toEqual({ coupes: [], deborde: false });

    // Offline: the save stays on the phone, counted in the banner.
    await contexte.route("**/api/wifi/**", (route) => route.abort());
    await page.getByTestId("acces-module5").click();
    await saisirDepense(page, "Achat rouleaux hors ligne");
    await page.getByTestId("compteur-brouillons-wifi").waitFor();
    expect(await page.getByTestId("compteur-brouillons-wifi").textContent()).toBe(
      " · 1 opération(s) en attente",
    );
    expect(await banniere().getAttribute("class")).toContain("hors-ligne");
    expect(await tirer()).toEqual([]);

    // Back on the Wi-Fi: the queue empties and the owner pulls the change.
    await contexte.unroute("**/api/wifi/**");
    await page.getByTestId("btn-sync-wifi-maintenant").click();
    await page
      .getByTestId("compteur-brouillons-wifi")
      .waitFor({ state: "detached", timeout: 15_000 });
    const tires = await tirer();
    expect(
      tires.map((m) => [m.type, m.table, (m.record as Record<string, unknown>)?.libelle_operation]),
    ).toEqual([["upsert", TABLE, "Achat rouleaux hors ligne"]]);
    expect(await banniere().getAttribute("class")).toContain("en-ligne");

    // A change accepted by the host and not yet pulled survives the host's crash.
    await saisirDepense(page, "Seaux enduit avant panne");
    // The form closes once the host answered (accepted), nothing waits in the queue.
    await page.getByTestId("bouton-enregistrer").waitFor({ state: "detached" });
    expect(await page.getByTestId("compteur-brouillons-wifi").count()).toBe(0);
    hote.processus.kill("SIGKILL");
    await new Promise((r) => hote.processus.once("close", r));
    hote = await demarrerHoteNavigateur({ dossierUtilisateur: hote.dossierUtilisateur });
    await demarrerLan();
    const apresPanne = await tirer();
    expect(apresPanne.map((m) => (m.record as Record<string, unknown>)?.libelle_operation)).toEqual(
      ["Seaux enduit avant panne"],
    );

    // The owner revokes the device: the phone is back on the join page with the reason.
    await commandeHote(hote, "revoquer_session_wifi", { token: jeton });
    await page.getByTestId("ecran-rejoindre-equipe").waitFor({ timeout: 15_000 });
    expect(await page.getByTestId("erreur-rejoindre").textContent()).toBe(
      "Session révoquée par le Propriétaire.",
    );
  }, 120_000);
});
