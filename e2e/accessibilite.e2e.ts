// Accessibility end to end, on the real host in browser mode: the owner created, a module
// opened, a record created and every dialog closed with the keyboard alone, checking where
// focus is after each step and that Tab never leaves an open dialog; then axe-core on the
// main screens in both themes at 1 366 and 390 px (no serious or critical violation).
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";

const SOURCE_AXE = readFileSync(
  createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
  "utf8",
);

let zobrix: ZobrixLance | undefined;
let page: Page;

beforeAll(async () => {
  zobrix = await lancerZobrix({ naviguer: false, contexte: { viewport: LARGE } });
  // Given to every page before its own scripts, outside the page's content policy.
  await zobrix.contexte.addInitScript({ content: SOURCE_AXE });
  page = zobrix.page;
  await page.goto(zobrix.url);
});

afterAll(async () => {
  await zobrix?.fermer();
});

const LARGE = { width: 1366, height: 800 };
const TELEPHONE = { width: 390, height: 844 };
const PIN = "246810";

interface Focus {
  id: string;
  balise: string;
  testId: string;
  nom: string;
  invalide: boolean;
  dansDialogue: string;
  dansContenu: boolean;
}

/** What has focus: tag, test id, accessible-ish name, the dialog holding it. */
function focusActuel(): Promise<Focus> {
  return page.evaluate(async () => {
    // Focus moves in effects after the render a key caused: read it once it has left the
    // body and stayed on one element for three frames (about two seconds at the most).
    const image = () => new Promise((fin) => requestAnimationFrame(fin));
    let precedent = document.activeElement;
    for (let n = 0, stables = 0; n < 120 && stables < 3; n++) {
      await image();
      const actuel = document.activeElement;
      stables = actuel === precedent && actuel !== document.body ? stables + 1 : 0;
      precedent = actuel;
    }
    const e = document.activeElement as HTMLElement | null;
    const dialogue = e?.closest('[role="dialog"]');
    return {
      id: e?.id ?? "",
      balise: e?.tagName ?? "",
      testId: e?.dataset.testid ?? "",
      nom: e?.getAttribute("aria-label") ?? e?.textContent?.trim() ?? "",
      invalide: e?.getAttribute("aria-invalid") === "true",
      dansDialogue:
        dialogue?.getAttribute("aria-label") ??
        (dialogue?.querySelector("h2")?.textContent || (dialogue ? "?" : "")),
      dansContenu: Boolean(e?.closest("#contenu-principal")),
    };
  });
}

/**
 * Presses Tab until the focused element matches `selecteur` (and shows `texte` when given);
 * fails after `maximum` presses. Returns the number of presses.
 */
async function tabulerJusqua(selecteur: string, maximum = 40, texte?: string): Promise<number> {
  for (let n = 1; n <= maximum; n++) {
    await page.keyboard.press("Tab");
    const atteint = await page.evaluate(
      ([s, t]) => {
        const e = document.activeElement;
        return Boolean(e?.matches(s) && (t === undefined || e.textContent?.trim() === t));
      },
      [selecteur, texte] as const,
    );
    if (atteint) return n;
  }
  throw new Error(`${selecteur} ${texte ?? ""} jamais atteint en ${maximum} tabulations`);
}

/** Tab and Shift+Tab, `fois` each, stay inside the open dialog named `nom`. */
async function tabulationPiegee(nom: string, fois = 12): Promise<void> {
  for (const touche of ["Tab", "Shift+Tab"])
    for (let n = 0; n < fois; n++) {
      await page.keyboard.press(touche);
      expect((await focusActuel()).dansDialogue, `${touche} n°${n + 1} dans « ${nom} »`).toBe(nom);
    }
}

declare const axe: {
  run: (
    contexte: Document,
    options: object,
  ) => Promise<{
    violations: {
      id: string;
      impact?: string | null;
      nodes: { target: unknown[]; failureSummary?: string }[];
    }[];
  }>;
};

const violations: string[] = [];

/**
 * axe-core on the screen as it is, at 1 366 and 390 px, in the light then the dark theme;
 * serious and critical violations are collected with the screen's name.
 */
async function verifierAxe(ecran: string): Promise<void> {
  const themeApp = await page.evaluate(() => document.documentElement.dataset.theme ?? "clair");
  for (const taille of [LARGE, TELEPHONE]) {
    await page.setViewportSize(taille);
    for (const theme of ["clair", "sombre"]) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      // Two frames: the new layout and colours are painted before axe reads them.
      await page.evaluate(
        () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))),
      );
      const trouvees = await page.evaluate(async () => {
        const resultat = await axe.run(document, { resultTypes: ["violations"] });
        return resultat.violations
          .filter((v) => v.impact === "serious" || v.impact === "critical")
          .map(
            (v) =>
              `${v.id} : ` +
              v.nodes
                .slice(0, 4)
                .map(
                  (n) =>
                    `${n.target.join(" ")} (${(n.failureSummary ?? "").split("\n")[1]?.trim()})`,
                )
                .join(" | "),
          );
      });
      violations.push(...trouvees.map((t) => `${ecran} ${taille.width}px ${theme} — ${t}`));
    }
  }
  await page.evaluate((t) => (document.documentElement.dataset.theme = t), themeApp);
  await page.setViewportSize(LARGE);
}

async function attendreTitre(debut: string): Promise<void> {
  await page.waitForFunction(
    (d) => document.title.startsWith(d) && document.title.includes(" — ZOBRIX"),
    debut,
  );
}

it("keyboard alone: owner created, module opened, record created, every dialog closed with focus back", async () => {
  // First start: focus on the first field; the steps and the creation by keyboard.
  await page.getByTestId("ecran-initialisation").waitFor();
  await attendreTitre("Première configuration");
  await verifierAxe("premier démarrage");
  await page.getByTestId("champ-identifiant").focus();
  expect((await focusActuel()).testId).toBe("champ-identifiant");
  await page.keyboard.type("chef");
  await page.keyboard.press("Tab");
  await page.keyboard.type(PIN);
  await tabulerJusqua('[data-testid="bouton-creer-proprietaire"]', 5);
  await page.keyboard.press("Enter");

  // Home: focus on its heading, the skip link first in the page.
  await page.getByTestId("accueil").waitFor({ timeout: 30_000 });
  await attendreTitre("Tableau de bord");
  expect(await focusActuel()).toMatchObject({ balise: "H2", dansContenu: true });
  // The skip link is the page's first stop; it leads into the work area.
  expect(
    await page.evaluate(
      () =>
        document.querySelector<HTMLElement>("a[href], button, input, select, textarea")
          ?.textContent,
    ),
  ).toBe("Aller au contenu");
  await page.getByText("Aller au contenu").focus();
  await page.keyboard.press("Enter");
  expect((await focusActuel()).dansContenu).toBe(true);
  expect(await tabulerJusqua('[data-testid="charger-exemples-accueil"]', 6)).toBeLessThan(6);
  await page.keyboard.press("Enter");
  await page.waitForFunction(
    () => document.querySelector('[data-testid="kpi-total-fiches"]')?.textContent === "15",
  );

  // A module from the home screen: its heading takes focus and names the window.
  await tabulerJusqua('[data-testid="acces-module4"]');
  await page.keyboard.press("Enter");
  await page.getByTestId("ecran-module4").waitFor();
  await attendreTitre("Carnet clients");
  expect(await focusActuel()).toMatchObject({ balise: "H1", dansContenu: true });

  // "+": the form's first field; an empty save focuses the first field in error.
  await tabulerJusqua('[data-testid="ajouter-module4"]');
  await page.keyboard.press("Enter");
  await attendreTitre("Nouveau — Client / Manœuvre");
  expect((await focusActuel()).balise).toBe("INPUT");
  await page.keyboard.press("Enter");
  await page.getByText("Le champ « Nom / Raison sociale » est obligatoire.").waitFor();
  expect(await focusActuel()).toMatchObject({ balise: "INPUT", invalide: true });
  expect(await page.locator("#champ-nom_complet").getAttribute("aria-required")).toBe("true");
  // Each refused save lands on the next field in error: filled there, saved again.
  for (let essai = 0; essai < 8; essai++) {
    const champ = await focusActuel();
    if (!champ.invalide) break;
    if (champ.balise === "SELECT") await page.keyboard.press("ArrowDown");
    else
      await page.keyboard.type(
        champ.id === "champ-nom_complet"
          ? "Droguerie Mavoungou"
          : champ.id === "champ-code_contact"
            ? "CLI-A11Y"
            : /tel/.test(champ.id)
              ? "+242 06 111 22 33"
              : "Bacongo",
      );
    await page.getByTestId("bouton-enregistrer").focus();
    await page.keyboard.press("Enter");
    await page.waitForFunction(
      () =>
        document.querySelector('[data-testid="message-info-module"]') !== null ||
        document.activeElement?.getAttribute("aria-invalid") === "true",
    );
  }
  await page.getByText("Enregistrement créé avec succès.").waitFor();
  expect(await focusActuel()).toMatchObject({ balise: "H1", dansContenu: true });

  // The next "+" form no longer shows the previous success; leaving it changed asks first.
  await tabulerJusqua('[data-testid="ajouter-module4"]');
  await page.keyboard.press("Enter");
  // Typed before the form has its focus, the draft would go nowhere and leaving would not ask.
  await attendreTitre("Nouveau — Client / Manœuvre");
  expect((await focusActuel()).balise).toBe("INPUT");
  expect(await page.getByTestId("message-info-module").count()).toBe(0);
  await page.keyboard.type("Brouillon");
  await tabulerJusqua(".pied-formulaire button", 60, "Annuler");
  await page.keyboard.press("Enter");
  await page.getByTestId("modal-protection-saisie").waitFor();
  expect((await focusActuel()).dansDialogue).toBe("Modifications non enregistrées");
  await tabulationPiegee("Modifications non enregistrées");
  await page.keyboard.press("Escape");
  expect(await page.getByTestId("modal-protection-saisie").count()).toBe(0);
  expect((await focusActuel()).nom).toBe("Annuler");
  await page.keyboard.press("Enter");
  // Tabbing starts once the dialog holds the focus (it takes it as it opens).
  await page.getByTestId("modal-protection-saisie").waitFor();
  await expect
    .poll(async () => (await focusActuel()).dansDialogue)
    .toBe("Modifications non enregistrées");
  await tabulerJusqua('[data-testid="btn-abandonner-saisie"]', 5);
  await page.keyboard.press("Enter");
  // The list is drawn again, then its title takes the focus: awaited, not read at once.
  await expect.poll(focusActuel).toMatchObject({ balise: "H1", dansContenu: true });

  // A row named after its record opens the record view; delete and preview dialogs.
  const ouvrirLigne = page
    .getByRole("row")
    .filter({ hasText: "Droguerie Mavoungou" })
    .getByRole("button", { name: /^Ouvrir / });
  const nomLigne = ((await ouvrirLigne.getAttribute("aria-label")) ?? "").replace("Ouvrir ", "");
  expect(nomLigne).toMatch(/\S/);
  await ouvrirLigne.focus();
  await page.keyboard.press("Enter");
  await attendreTitre("Fiche — Client / Manœuvre");
  expect(await focusActuel()).toMatchObject({ balise: "H1", dansContenu: true });
  await tabulerJusqua('[data-testid="supprimer-fiche-module4"]');
  await page.keyboard.press("Enter");
  expect((await focusActuel()).dansDialogue).toBe("Confirmer la suppression");
  await tabulationPiegee("Confirmer la suppression", 5);
  await page.keyboard.press("Escape");
  expect(await focusActuel()).toMatchObject({ dansDialogue: "", dansContenu: true });
  expect((await focusActuel()).testId).toBe("supprimer-fiche-module4");

  await tabulerJusqua("#contenu-principal button", 40, "Aperçu");
  await page.keyboard.press("Enter");
  await page.getByTestId("visualiseur-a4-interne").waitFor();
  const nomApercu = (await focusActuel()).dansDialogue;
  expect(nomApercu).toMatch(/^Visualiseur PDF A4/);
  await tabulationPiegee(nomApercu, 15);
  expect(await page.getByRole("region", { name: /^Aperçu A4/ }).getAttribute("tabindex")).toBe("0");
  await page.keyboard.press("Escape");
  expect(await page.getByTestId("visualiseur-a4-interne").count()).toBe(0);
  expect((await focusActuel()).nom).toBe("Aperçu");

  // Phone: the row's action sheet and the "Plus" menu, each closed by Escape.
  await page.setViewportSize(TELEPHONE);
  await page.getByTestId("btn-retour-vue-module").focus();
  await page.keyboard.press("Enter");
  await page.getByTestId("liste-module4").waitFor();
  // The shell moves focus once the screen has reported its new view.
  await page.waitForFunction(
    () =>
      /^H[12]$/.test(document.activeElement?.tagName ?? "") &&
      document.activeElement?.closest("#contenu-principal") !== null,
    undefined,
    { timeout: 5_000 },
  );
  const actions = page.getByRole("button", { name: `Actions ${nomLigne}` });
  await actions.focus();
  await page.keyboard.press("Enter");
  const titreFeuille = (await focusActuel()).dansDialogue;
  expect(titreFeuille).not.toBe("");
  await tabulationPiegee(titreFeuille, 8);
  await page.keyboard.press("Escape");
  expect((await focusActuel()).nom).toBe(`Actions ${nomLigne}`);
  await page.getByTestId("btn-nav-plus").focus();
  await page.keyboard.press("Enter");
  expect((await focusActuel()).dansDialogue).toBe("Plus");
  await page.keyboard.press("Escape");
  expect((await focusActuel()).testId).toBe("btn-nav-plus");
  await page.setViewportSize(LARGE);
}, 180_000);

it("axe-core: no serious or critical violation on the main screens, both themes, 1 366 and 390 px", async () => {
  const aller = async (testIdMenu: string, testIdEcran: string) => {
    await page.getByTestId(testIdMenu).click();
    await page.getByTestId(testIdEcran).waitFor();
  };
  await page.getByTestId("nav-accueil").click();
  await page.getByTestId("accueil").waitFor();
  await verifierAxe("accueil");

  await page.getByTestId("acces-module1").click();
  await page.getByRole("button", { name: "Ouvrir PNT-CH-001" }).waitFor();
  await verifierAxe("liste du module");

  await page.getByTestId("ajouter-module1").click();
  await page.getByTestId("bouton-enregistrer").click();
  await page.locator('[aria-invalid="true"]').first().waitFor();
  await verifierAxe("formulaire avec erreurs");
  await page.getByRole("button", { name: "Retour à la liste" }).click();
  await page.getByRole("button", { name: "Ouvrir PNT-CH-001" }).click();
  await page.getByTestId("supprimer-fiche-module1").waitFor();
  await verifierAxe("fiche");

  await page.getByRole("button", { name: "Aperçu", exact: true }).click();
  await page.getByTestId("apercu-feuille-a4").waitFor();
  await verifierAxe("aperçu A4");
  await page.keyboard.press("Escape");

  await aller("nav-equipe", "ecran-equipe");
  await verifierAxe("équipe");
  await aller("bouton-parametres", "ecran-parametres");
  await verifierAxe("paramètres");
  await aller("nav-journal", "ecran-journal");
  await verifierAxe("journal");

  await page.getByTestId("bouton-verrouiller").click();
  await page.getByTestId("ecran-connexion").waitFor();
  await attendreTitre("Connexion");
  expect((await focusActuel()).testId).toBe("login-pin");
  await verifierAxe("connexion");

  expect(violations).toEqual([]);
}, 300_000);
