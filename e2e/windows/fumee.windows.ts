// Smoke test of the Windows program under Wine (make test-windows): browser mode prints its
// address, Debian's Chromium loads the interface from it and saves a file through the command
// bridge into the Wine user's Documents; without the WebView2 runtime the window falls back to
// browser mode instead of failing, and its native message box stays open (make test-windows runs
// this under xvfb-run, so the box really opens as on a desktop).
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join, resolve } from "node:path";
import { chromium } from "playwright-core";
import { afterEach, describe, expect, it } from "vitest";
import { ARGUMENTS_CHROMIUM, suivreHote } from "../outils/lancerZobrix";

const EXE = resolve(__dirname, "../../build-windows/zobrix.exe");
// make test-windows prepares this prefix; BROWSER=true keeps Wine from opening a real browser.
const ENV = {
  ...process.env,
  WINEPREFIX: process.env.WINEPREFIX ?? resolve(__dirname, "../../build-windows/wine"),
  WINEDEBUG: "-all",
  BROWSER: "true",
};

interface Lance {
  processus: ChildProcess;
  sortie: () => string;
  url: string;
}

const lances: ChildProcess[] = [];
afterEach(() => {
  for (const processus of lances.splice(0)) processus.kill("SIGKILL");
});

async function lancer(args: string[]): Promise<Lance> {
  const processus = spawn("wine", [EXE, ...args], { env: ENV, stdio: ["ignore", "pipe", "pipe"] });
  lances.push(processus);
  const { journal, adresse } = suivreHote(processus, 90_000);
  return { processus, sortie: journal, url: await adresse };
}

/** A loopback port free right now. */
async function portLibre(): Promise<number> {
  const serveur = createServer();
  await new Promise<void>((fin) => serveur.listen(0, "127.0.0.1", fin));
  const adresse = serveur.address();
  await new Promise<void>((fin) => serveur.close(() => fin()));
  if (adresse === null || typeof adresse === "string") throw new Error("port introuvable");
  return adresse.port;
}

/**
 * Without `--port` the program takes the port it remembers in the Wine user's LOCALAPPDATA, else
 * its fixed default one, which other test runs on this machine may hold: remember a free one.
 */
function memoriserPortLibre(port: number): void {
  const utilisateurs = join(ENV.WINEPREFIX, "drive_c", "users");
  const utilisateur = readdirSync(utilisateurs).find((nom) => nom !== "Public");
  if (utilisateur === undefined) throw new Error(`aucun utilisateur Wine dans ${utilisateurs}`);
  const dossier = join(utilisateurs, utilisateur, "AppData", "Local", "ZOBRIX");
  mkdirSync(join(dossier, "com.zobrix.peintre-batiment"), { recursive: true });
  writeFileSync(join(dossier, "com.zobrix.peintre-batiment", "port-navigateur"), `${port}\n`);
}

/** The titles of the top-level windows of the virtual X server. */
function fenetresX(): string {
  return spawnSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" }).stdout;
}

/** The Unix path of a path of the Wine prefix. */
function cheminUnix(cheminWindows: string): string {
  return spawnSync("winepath", ["-u", cheminWindows], { env: ENV, encoding: "utf8" }).stdout.trim();
}

describe("zobrix.exe sous Wine", () => {
  it("sert l'interface en mode navigateur et enregistre dans les Documents de l'utilisateur", async () => {
    const { url } = await lancer(["--navigateur", "--port", "0"]);
    const adresse = new URL(url);
    const jeton = adresse.hash.replace("#jeton=", "");
    const navigateur = await chromium.launch({
      executablePath: "/usr/bin/chromium",
      args: ARGUMENTS_CHROMIUM,
    });
    try {
      const page = await navigateur.newPage();
      await page.goto(url);
      await page.waitForSelector("#root > *", { timeout: 30_000 });
      const reponse = await page.evaluate(
        async ({ jeton }) => {
          const r = await fetch("/ipc/enregistrer_fichier_local", {
            method: "POST",
            headers: { "X-Zobrix-Jeton": jeton },
            body: JSON.stringify({
              dossierApp: "ZOBRIX Diveviz Evorarir Edi",
              nomFichier: "fumée-windows.txt",
              contenuBase64: btoa("Bonjour depuis Wine"),
              ouvrirApres: false,
            }),
          });
          return (await r.json()) as { ok: boolean; resultat?: string; erreur?: string };
        },
        { jeton },
      );
      expect(reponse.ok, reponse.erreur).toBe(true);
      const chemin = reponse.resultat ?? "";
      expect(chemin).toMatch(
        /^C:\\users\\[^\\]+\\Documents\\ZOBRIX Diveviz Evorarir Edi\\fum_e-windows\.txt$/,
      );
      expect(readFileSync(cheminUnix(chemin), "utf8")).toBe("Bonjour depuis Wine");
    } finally {
      await navigateur.close();
    }
  });

  it("sans moteur WebView2, se replie sur le mode navigateur et garde son message ouvert", async () => {
    expect(process.env.DISPLAY, "à lancer sous xvfb-run (make test-windows)").toBeTruthy();
    const port = await portLibre();
    memoriserPortLibre(port);
    const lance = await lancer([]);
    expect(lance.sortie()).toContain("Microsoft Edge WebView2");
    expect(new URL(lance.url).port).toBe(String(port));
    const reponse = await fetch(new URL("/", lance.url));
    expect(reponse.status).toBe(200);
    expect(await reponse.text()).toContain('<div id="root">');
    // The box says what happened and holds the program open until the owner closes it.
    await expect.poll(fenetresX, { timeout: 20_000 }).toMatch(/"ZOBRIX [^"]*": \("zobrix\.exe"/);
    expect(lance.processus.exitCode).toBeNull();
  });
});
