/* global process, URL */
// The pages a bench runs, each with its own real host in browser mode and its own page server:
// this checkout's, and, when ZOBRIX_BANC_AVANT names another checkout (e.g. an export of main with
// its node_modules), that one's too, so that before and after are measured in the same run on
// the same machine. That checkout's host is $ZOBRIX_EXECUTABLE_AVANT, else its build/zobrix.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { demarrerHoteNavigateur } from "./hoteNavigateur.mjs";
import { servirDossier } from "./serveurStatique.mjs";

const racine = fileURLToPath(new URL("../..", import.meta.url));

/**
 * `page`: the page's folder from a checkout's root ("bench/sauvegarde/page"); `routes(hote)`:
 * extra routes of the page server. Resolves with [{ nom, adresse, hote, fermer }], the other
 * checkout first.
 */
export async function preparerVariantes(page, routes = () => () => false, vite = {}) {
  const avant = process.env.ZOBRIX_BANC_AVANT;
  const liste = [
    ...(avant
      ? [
          {
            nom: "avant",
            racine: avant,
            executable: process.env.ZOBRIX_EXECUTABLE_AVANT ?? join(avant, "build/zobrix"),
          },
        ]
      : []),
    { nom: avant ? "après" : "", racine, executable: process.env.ZOBRIX_EXECUTABLE },
  ];
  const variantes = [];
  for (const v of liste) {
    const sortie = mkdtempSync(join(tmpdir(), "zobrix-banc-page-"));
    await build({
      configFile: false,
      root: join(v.racine, page),
      logLevel: "warn",
      ...vite,
      build: { outDir: sortie, emptyOutDir: true, chunkSizeWarningLimit: 8192 },
    });
    const hote = await demarrerHoteNavigateur(v.executable);
    const route = routes(hote);
    const serveur = await servirDossier(
      sortie,
      (requete, reponse) => hote.relayerIpc(requete, reponse) || route(requete, reponse),
    );
    variantes.push({
      nom: v.nom,
      adresse: `${serveur.adresse}${hote.hash}`,
      hote,
      fermer: () => {
        serveur.fermer();
        hote.processus.kill("SIGTERM");
        rmSync(sortie, { recursive: true, force: true });
        rmSync(hote.profil, { recursive: true, force: true });
      },
    });
  }
  return variantes;
}

/** "--par-module=N" on the command line: that size only. */
export function tailleDemandee() {
  const option = process.argv.find((a) => a.startsWith("--par-module="));
  return option ? [Number(option.slice("--par-module=".length))] : null;
}
