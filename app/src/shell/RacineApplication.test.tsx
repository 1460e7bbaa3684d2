import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ajouterConflitsEnAttente, lireConflitsEnAttente } from "../documents/synchronisation";
import { enregistrerFiche } from "../records/store";
import { BaseLocale, utiliserBase } from "../records/store/base";
import { CLE_BROUILLON_INITIALISATION } from "./initialisation/formulaireInitialisation";
import { deriverEmpreinte } from "../commun/pbkdf2";
import { CLE_SESSION } from "./securite/marqueurSession";
import { demanderRetour } from "../ui/retour/notificationsRetour";
import type { CompteUtilisateur } from "./securite/compte";
import { RacineApplication, TEXTE_CHARGEMENT } from "./RacineApplication";

const deriverRapide = (secret: string, sel: string) => deriverEmpreinte(secret, sel, 1000);
let numero = 0;
let base: BaseLocale;

beforeEach(() => {
  base = new BaseLocale(`racine-test-${++numero}`);
  utiliserBase(base);
  sessionStorage.clear();
  localStorage.clear();
});
afterEach(cleanup);

const saisir = (element: HTMLElement, valeur: string) =>
  fireEvent.input(element, { target: { value: valeur } });

async function initialiser() {
  render(<RacineApplication deriver={deriverRapide} />);
  expect(screen.getByText(TEXTE_CHARGEMENT)).toBeTruthy();
  await screen.findByTestId("ecran-initialisation");
  saisir(screen.getByTestId("champ-identifiant"), "  Chef Mbemba ");
  saisir(screen.getByTestId("champ-pin"), "24a68105");
  expect((screen.getByTestId("champ-pin") as HTMLInputElement).value).toBe("246810");
  fireEvent.click(screen.getByText("Configurer ma structure"));
  saisir(screen.getByLabelText("Nom de votre structure"), "Peintures Mbemba");
  expect(localStorage.getItem(CLE_BROUILLON_INITIALISATION)).toContain("Peintures Mbemba");
  expect(localStorage.getItem(CLE_BROUILLON_INITIALISATION)).not.toContain("246810");
  fireEvent.click(screen.getByTestId("bouton-creer-proprietaire"));
  await screen.findByTestId("accueil");
}

/** An account whose session is already open in this window (a reload). */
async function ouvrirSession(role: string, nomComplet: string) {
  const compte: CompteUtilisateur = {
    id: `${role}-1`,
    identifiant: role,
    nom_affiche: role,
    nom_complet: nomComplet,
    role,
    sel_hex: "00",
    pin_hash_hex: "00",
    actif: true,
    cree_le: "2026-01-01T00:00:00.000Z",
  };
  await base.comptes.add({ ...compte });
  sessionStorage.setItem(CLE_SESSION, compte.id);
  render(<RacineApplication deriver={deriverRapide} />);
  await screen.findByTestId("accueil");
}

describe("RacineApplication", () => {
  it("first start → initialisation → home → manual lock → wrong then right PIN → home", async () => {
    await initialiser();
    expect(screen.getByText("Tableau de bord — Peintures Mbemba")).toBeTruthy();
    expect(screen.getByTestId("kpi-total-fiches").textContent).toBe("0");
    await waitFor(() => expect(localStorage.getItem(CLE_BROUILLON_INITIALISATION)).toBeNull());
    const [compte] = await base.comptes.toArray();
    expect(sessionStorage.getItem(CLE_SESSION)).toBe(compte.id);

    fireEvent.click(screen.getByTestId("bouton-verrouiller"));
    await screen.findByTestId("ecran-connexion");
    expect(screen.getByText("Session verrouillée manuellement.")).toBeTruthy();
    expect(sessionStorage.getItem(CLE_SESSION)).toBeNull();
    expect((screen.getByTestId("login-identifiant") as HTMLInputElement).value).toBe("Chef Mbemba");

    saisir(screen.getByTestId("login-identifiant"), "chef mbemba");
    saisir(screen.getByTestId("login-pin"), "111111");
    expect(screen.getByText("PIN complet — prêt à déverrouiller")).toBeTruthy();
    fireEvent.click(screen.getByTestId("bouton-deverrouiller"));
    await screen.findByText("Code PIN incorrect. Veuillez réessayer.");
    expect((screen.getByTestId("login-pin") as HTMLInputElement).value).toBe("");
    expect((screen.getByTestId("login-identifiant") as HTMLInputElement).value).toBe("chef mbemba");

    saisir(screen.getByTestId("login-pin"), "246");
    expect(screen.queryByText("Code PIN incorrect. Veuillez réessayer.")).toBeNull();
    expect(screen.getByText("3 / 6 chiffres saisis")).toBeTruthy();
    saisir(screen.getByTestId("login-pin"), "246810");
    fireEvent.click(screen.getByTestId("bouton-deverrouiller"));
    await screen.findByTestId("accueil");
    expect(sessionStorage.getItem(CLE_SESSION)).toBe(compte.id);
  });

  it("loads the examples from home, and the owner reaches the audit journal", async () => {
    await initialiser();
    fireEvent.click(screen.getByTestId("charger-exemples-accueil"));
    await waitFor(() => expect(screen.getByTestId("kpi-total-fiches").textContent).toBe("15"));
    expect(screen.queryByTestId("charger-exemples-accueil")).toBeNull();
    expect(screen.getByTestId("compte-module1").textContent).toBe("3");

    fireEvent.click(screen.getByTestId("nav-journal"));
    await screen.findByTestId("ecran-journal");
    await screen.findByText("GENERATION_EXEMPLES");
    fireEvent.click(screen.getByTestId("btn-verifier-journal"));
    await waitFor(() =>
      expect(screen.getByTestId("resultat-journal").textContent).toBe(
        "Chaîne SHA-256 intacte (2 entrées).",
      ),
    );
  });

  it("a reader sees neither Équipe, Audit nor Paramètres", async () => {
    await ouvrirSession("lecteur", "Paul Lecteur");
    expect(screen.getByText(/Paul Lecteur \(Lecteur\)/)).toBeTruthy();
    expect(screen.queryByTestId("nav-journal")).toBeNull();
    expect(screen.queryByTestId("nav-equipe")).toBeNull();
    expect(screen.queryByTestId("bouton-parametres")).toBeNull();
    expect(screen.queryByTestId("charger-exemples-accueil")).toBeNull();
  });

  it("guards a dirty module form, and back requests walk the stack to home then stop", async () => {
    await ouvrirSession("proprietaire", "Chef Mbemba");
    fireEvent.click(screen.getByTestId("nav-module5"));
    fireEvent.click(await screen.findByTestId("ajouter-module5"));
    fireEvent.input(screen.getByLabelText(/^Motif & chantier/), {
      target: { value: "Achat seaux" },
    });

    fireEvent.click(screen.getByTestId("nav-accueil"));
    await screen.findByTestId("modal-protection-nav");
    demanderRetour(); // a back request closes the dialog and keeps the form
    await waitFor(() => expect(screen.queryByTestId("modal-protection-nav")).toBeNull());
    expect((screen.getByLabelText(/^Motif & chantier/) as HTMLInputElement).value).toBe(
      "Achat seaux",
    );

    fireEvent.click(screen.getByTestId("nav-journal"));
    fireEvent.click(
      (await screen.findByTestId("modal-protection-nav")).querySelector(".bouton-danger")!,
    );
    await screen.findByTestId("ecran-journal");

    demanderRetour();
    await screen.findByTestId("ecran-module5");
    expect(screen.queryByTestId("bouton-enregistrer")).toBeNull(); // back on the list, form dropped
    demanderRetour();
    await screen.findByTestId("accueil");
    demanderRetour();
    await new Promise((r) => setTimeout(r, 20));
    expect(screen.getByTestId("accueil")).toBeTruthy();
  });

  it("training from a form shows the banner until the user returns to real work", async () => {
    await ouvrirSession("proprietaire", "Chef Mbemba");
    fireEvent.click(screen.getByTestId("nav-module2"));
    fireEvent.click(await screen.findByTestId("ajouter-module2"));
    fireEvent.click(screen.getByText("S'entraîner sur ce formulaire"));
    await screen.findByText("Mode formation — Données fictives isolées");
    fireEvent.click(screen.getByText("Revenir au mode opérationnel"));
    await waitFor(() =>
      expect(screen.queryByText("Mode formation — Données fictives isolées")).toBeNull(),
    );
  });

  it.each([
    [
      360,
      [
        "bouton-menu-mobile",
        "barre-contextuelle-ecran",
        "btn-retour-contextuel",
        "btn-accueil-contextuel",
      ],
      ["nav-accueil", "bouton-theme", "btn-retour-header", "barre-navigation-bas"],
    ],
    [
      800,
      ["bouton-menu-mobile", "nav-accueil", "bouton-theme", "btn-retour-header"],
      ["barre-navigation-bas", "barre-contextuelle-ecran"],
    ],
    [
      1920,
      ["nav-accueil", "bouton-theme", "bouton-parametres"],
      [
        "bouton-menu-mobile",
        "btn-retour-header",
        "barre-navigation-bas",
        "barre-contextuelle-ecran",
      ],
    ],
  ])(
    "at %i px wide the journal screen has the bars of its layout",
    async (largeur, presents, absents) => {
      Object.defineProperty(window, "innerWidth", { configurable: true, value: largeur });
      try {
        await ouvrirSession("proprietaire", "Chef Mbemba");
        if (largeur < 640) {
          fireEvent.click(screen.getByTestId("btn-nav-plus"));
          fireEvent.click(within(screen.getByTestId("drawer-plus")).getByText("Audit SHA-256"));
        } else {
          fireEvent.click(screen.getByTestId("nav-journal"));
        }
        await screen.findByTestId("ecran-journal");
        for (const id of presents) expect(screen.queryByTestId(id), id).not.toBeNull();
        for (const id of absents) expect(screen.queryByTestId(id), id).toBeNull();
        if (largeur < 640) {
          // The context bar's back leads home, where the bottom bar is back.
          fireEvent.click(screen.getByTestId("btn-retour-contextuel"));
          await screen.findByTestId("accueil");
          expect(screen.queryByTestId("barre-navigation-bas")).not.toBeNull();
        }
      } finally {
        Object.defineProperty(window, "innerWidth", { configurable: true, value: 1024 });
      }
    },
  );

  describe("pending synchronisation conflicts", () => {
    async function conflitEnAttente() {
      const r = await enregistrerFiche("clients_equipe", { id: "c-1", nom_complet: "Awa" }, "x");
      if (!r.ok) throw new Error(r.message);
      await ajouterConflitsEnAttente([
        {
          table: "clients_equipe",
          id: "c-1",
          local: r.fiche,
          distant: { ...r.fiche, nom_complet: "Awa Diop" },
          source: "paquet",
          origine: "Conflit paquet local (.json)",
        },
      ]);
    }

    it("are shown over the open shell, settled there, and never shown over the lock screen", async () => {
      await conflitEnAttente();
      await ouvrirSession("proprietaire", "Chef Mbemba");
      await screen.findByTestId("modal-conflits-sync");
      fireEvent.click(screen.getByTestId("bouton-verrouiller"));
      await screen.findByTestId("ecran-connexion");
      expect(screen.queryByTestId("modal-conflits-sync")).toBeNull();
      expect(await lireConflitsEnAttente()).toMatchObject({ conflits: [{ id: "c-1" }] });
    });

    it("are settled by the owner with the notice on the shell", async () => {
      await conflitEnAttente();
      await ouvrirSession("proprietaire", "Chef Mbemba");
      fireEvent.click(await screen.findByTestId("conflit-prendre-distant"));
      await screen.findByText("Conflit résolu sur c-1 (version distante appliquée).");
      expect(screen.queryByTestId("modal-conflits-sync")).toBeNull();
      expect(await base.tableModule("clients_equipe").get("c-1")).toMatchObject({
        nom_complet: "Awa Diop",
        version_enregistrement: 2,
      });
    });

    it("stay pending, unshown, for a role that may not write", async () => {
      await conflitEnAttente();
      await ouvrirSession("lecteur", "Lecteur");
      await new Promise((r) => setTimeout(r, 50));
      expect(screen.queryByTestId("modal-conflits-sync")).toBeNull();
      expect(await lireConflitsEnAttente()).toMatchObject({ conflits: [{ id: "c-1" }] });
    });
  });
});
