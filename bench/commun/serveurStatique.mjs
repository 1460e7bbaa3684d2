/* global URL */
// Serves a built bench page on 127.0.0.1 (a free port). `autreRoute(requete, reponse)` may
// answer a request first (returns true when it did).
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const TYPES = { ".html": "text/html", ".js": "text/javascript" };

/** Starts the server; resolves with its address and a closing function. */
export async function servirDossier(dossier, autreRoute = () => false) {
  const serveur = createServer(async (requete, reponse) => {
    if (autreRoute(requete, reponse)) return;
    const chemin = normalize(decodeURIComponent(new URL(requete.url, "http://x").pathname)).replace(
      /^(\.\.[/\\])+/,
      "",
    );
    try {
      const contenu = await readFile(join(dossier, chemin === "/" ? "index.html" : chemin));
      reponse
        .writeHead(200, { "Content-Type": TYPES[extname(chemin)] ?? "text/html" })
        .end(contenu);
    } catch {
      reponse.writeHead(404).end();
    }
  });
  await new Promise((resoudre) => serveur.listen(0, "127.0.0.1", resoudre));
  return { adresse: `http://127.0.0.1:${serveur.address().port}/`, fermer: () => serveur.close() };
}
