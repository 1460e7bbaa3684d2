// Starts the real host in browser mode with a fresh user profile, and Debian's Chromium on the
// address it prints. Every end-to-end test builds on this.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import {
  chromium,
  type Browser,
  type BrowserContext,
  type BrowserContextOptions,
  type Page,
} from "playwright-core";

// ZOBRIX_EXECUTABLE lets a test run use another build than the checkout's own.
export const EXECUTABLE_ZOBRIX =
  process.env.ZOBRIX_EXECUTABLE ?? resolve(__dirname, "../../build/zobrix");

export const ARGUMENTS_CHROMIUM = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

export interface HoteNavigateur {
  /** The printed address, token included: http://127.0.0.1:<port>/#jeton=<token>. */
  url: string;
  /** http://127.0.0.1:<port> */
  origine: string;
  port: number;
  jeton: string;
  /** Fresh folder standing for the user's profile (USERPROFILE, LOCALAPPDATA, HOME). */
  dossierUtilisateur: string;
  processus: ChildProcess;
  /** Everything the host printed so far, both streams. */
  journal: () => string;
  arreter: () => Promise<void>;
}

/**
 * Collects everything a host process prints, and resolves with the address it prints
 * ("ZOBRIX_URL=…"); rejects when it stops first or prints nothing within `delaiMs`.
 */
export function suivreHote(
  processus: ChildProcess,
  delaiMs: number,
): { journal: () => string; adresse: Promise<string> } {
  let sortie = "";
  processus.stdout?.on("data", (morceau: Buffer) => (sortie += morceau.toString()));
  processus.stderr?.on("data", (morceau: Buffer) => (sortie += morceau.toString()));
  const adresse = new Promise<string>((resoudre, rejeter) => {
    const delai = setTimeout(
      () => rejeter(new Error(`aucune adresse après ${delaiMs / 1000} s :\n${sortie}`)),
      delaiMs,
    );
    processus.stdout?.on("data", () => {
      const trouve = /^ZOBRIX_URL=(\S+)$/m.exec(sortie);
      if (!trouve) return;
      clearTimeout(delai);
      resoudre(trouve[1]);
    });
    // "close" rather than "exit": the last lines of the output have been read by then.
    processus.once("close", (code) => {
      clearTimeout(delai);
      rejeter(new Error(`l'hôte s'est arrêté (code ${code}) :\n${sortie}`));
    });
  });
  return { journal: () => sortie, adresse };
}

/**
 * Starts `build/zobrix --navigateur` in a fresh profile and waits for its address line. Without
 * a `--port` of the caller's, `--port 0` gives each run a free port of its own: the program's
 * fixed default port would be shared by every test running on this machine.
 */
export async function demarrerHoteNavigateur(
  options: {
    env?: Record<string, string>;
    arguments?: string[];
    /** An earlier run's profile, to start again on its state (a restart after a crash). */
    dossierUtilisateur?: string;
  } = {},
): Promise<HoteNavigateur> {
  const dossierUtilisateur =
    options.dossierUtilisateur ?? mkdtempSync(join(tmpdir(), "zobrix-e2e-"));
  for (const sous of ["config", "donnees", "cache"])
    mkdirSync(join(dossierUtilisateur, sous), { recursive: true });
  const argumentsHote = [...(options.arguments ?? [])];
  if (!argumentsHote.includes("--port")) argumentsHote.push("--port", "0");
  const processus = spawn(EXECUTABLE_ZOBRIX, ["--navigateur", ...argumentsHote], {
    env: {
      ...process.env,
      USERPROFILE: dossierUtilisateur,
      LOCALAPPDATA: dossierUtilisateur,
      HOME: dossierUtilisateur,
      XDG_CONFIG_HOME: join(dossierUtilisateur, "config"),
      XDG_DATA_HOME: join(dossierUtilisateur, "donnees"),
      XDG_CACHE_HOME: join(dossierUtilisateur, "cache"),
      ...options.env,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const { journal, adresse: adresseImprimee } = suivreHote(processus, 20_000);
  const fini = new Promise<void>((resoudre) => processus.once("close", () => resoudre()));

  const arreter = async () => {
    if (processus.exitCode === null && processus.signalCode === null) {
      processus.kill("SIGTERM");
      await fini;
    }
    rmSync(dossierUtilisateur, { recursive: true, force: true });
  };

  try {
    const url = await adresseImprimee;
    const adresse = new URL(url);
    const jeton = /^#jeton=([0-9a-f]{64})$/.exec(adresse.hash)?.[1];
    if (adresse.hostname !== "127.0.0.1" || !jeton) throw new Error(`adresse inattendue : ${url}`);
    return {
      url,
      origine: adresse.origin,
      port: Number(adresse.port),
      jeton,
      dossierUtilisateur,
      processus,
      journal,
      arreter,
    };
  } catch (erreur) {
    await arreter();
    throw erreur;
  }
}

export interface ZobrixLance extends HoteNavigateur {
  navigateur: Browser;
  contexte: BrowserContext;
  page: Page;
  fermer: () => Promise<void>;
}

/** The host in browser mode and a Chromium page opened on its address. */
export async function lancerZobrix(
  options: {
    env?: Record<string, string>;
    arguments?: string[];
    /** Options of the page's browser context, e.g. its viewport. */
    contexte?: BrowserContextOptions;
    /** false: the page stays blank, for a test that listens to it before the first load. */
    naviguer?: boolean;
  } = {},
): Promise<ZobrixLance> {
  const hote = await demarrerHoteNavigateur(options);
  let navigateur: Browser | undefined;
  try {
    navigateur = await chromium.launch({
      executablePath: "/usr/bin/chromium",
      args: ARGUMENTS_CHROMIUM,
    });
    const contexte = await navigateur.newContext(options.contexte);
    const page = await contexte.newPage();
    if (options.naviguer !== false) await page.goto(hote.url);
    const ouvert = navigateur;
    return {
      ...hote,
      navigateur: ouvert,
      contexte,
      page,
      fermer: async () => {
        await ouvert.close();
        await hote.arreter();
      },
    };
  } catch (erreur) {
    await navigateur?.close();
    await hote.arreter();
    throw erreur;
  }
}
