/* global process, URL */
// The real host in browser mode for a bench page: started in a fresh profile on a free port,
// and a route for bench/commun/serveurStatique.mjs that passes the page's /ipc/ calls on to it,
// so files are saved exactly as the application saves them.
import { spawn } from "node:child_process";
import { request } from "node:http";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { profilNeuf } from "./profil.mjs";

const racine = fileURLToPath(new URL("../..", import.meta.url));

/**
 * Starts `build/zobrix --navigateur` (or `executable`, else $ZOBRIX_EXECUTABLE); resolves once
 * it printed its address.
 */
export async function demarrerHoteNavigateur(
  executable = process.env.ZOBRIX_EXECUTABLE ?? join(racine, "build/zobrix"),
) {
  const profil = profilNeuf();
  const processus = spawn(executable, ["--navigateur", "--port", "0"], {
    env: profil.env,
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resoudre, rejeter) => {
    let texte = "";
    processus.stdout.on("data", (morceau) => {
      texte += morceau.toString();
      const trouve = /^ZOBRIX_URL=(\S+)$/m.exec(texte);
      if (trouve) resoudre(new URL(trouve[1]));
    });
    processus.once("close", (code) => rejeter(new Error(`hôte arrêté (code ${code})`)));
  });
  /** Route for servirDossier: the page's /ipc/ calls go to the host as if the page were its own. */
  const relayerIpc = (requete, reponse) => {
    if (!requete.url.startsWith("/ipc/")) return false;
    const relais = request(
      {
        host: "127.0.0.1",
        port: url.port,
        path: requete.url,
        method: requete.method,
        headers: { ...requete.headers, host: url.host },
      },
      (r) => {
        reponse.writeHead(r.statusCode ?? 502, r.headers);
        r.pipe(reponse);
      },
    );
    relais.on("error", () => reponse.writeHead(502).end());
    requete.pipe(relais);
    return true;
  };
  return { processus, profil: profil.dossier, hash: url.hash, port: Number(url.port), relayerIpc };
}
