// Runs the real desktop window under a virtual X server for one scripted test run: the host
// waits for the interface to mount, optionally saves a PNG of the window, evaluates the script
// (an async function body) in the page, prints its JSON result and closes.
import { spawn } from "node:child_process";
import { resolve } from "node:path";

// The test build of the program: the one with the window's test hooks (the program users run has
// none). ZOBRIX_EXECUTABLE_ESSAI lets a test run use another build.
export const EXECUTABLE_ZOBRIX_ESSAI =
  process.env.ZOBRIX_EXECUTABLE_ESSAI ?? resolve(__dirname, "../../build/zobrix_essai");

export interface SortieFenetre {
  code: number | null;
  /** The script's JSON result, when it printed one. */
  resultat: unknown;
  sortie: string;
}

export function executerFenetreEssai(options: {
  env: Record<string, string>;
  script?: string;
  capture?: string;
  sansAffichage?: boolean;
}): Promise<SortieFenetre> {
  const env: Record<string, string | undefined> = { ...process.env, ...options.env };
  if (options.script) env.ZOBRIX_ESSAI_SCRIPT = options.script;
  if (options.capture) env.ZOBRIX_ESSAI_CAPTURE = options.capture;
  let commande = "xvfb-run";
  let args = ["-a", "-s", "-screen 0 1280x1024x24", EXECUTABLE_ZOBRIX_ESSAI];
  if (options.sansAffichage) {
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    commande = EXECUTABLE_ZOBRIX_ESSAI;
    args = [];
  }
  return new Promise((resoudre, rejeter) => {
    const processus = spawn(commande, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    let sortie = "";
    processus.stdout.on("data", (morceau: Buffer) => (sortie += morceau.toString()));
    processus.stderr.on("data", (morceau: Buffer) => (sortie += morceau.toString()));
    const delai = setTimeout(() => processus.kill("SIGKILL"), 45_000);
    processus.on("error", rejeter);
    processus.on("close", (code) => {
      clearTimeout(delai);
      const ligne = /^ZOBRIX_ESSAI=(.*)$/m.exec(sortie);
      resoudre({ code, resultat: ligne ? (JSON.parse(ligne[1]) as unknown) : undefined, sortie });
    });
  });
}
