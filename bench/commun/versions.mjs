/* global process */
// The bench pages to measure: this checkout's, and with REFERENCE=<commit> the same page
// built from that commit too, so that a change is judged in one run (ratios). Each is
// built by Vite and served on a free loopback port.
import { build, preview } from "vite";
import { execSync } from "node:child_process";
import { copyFileSync, mkdirSync, rmSync, symlinkSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const depot = path.join(path.dirname(fileURLToPath(import.meta.url)), "../..");

/**
 * [label, address] of each version, the reference first ("avant (<commit>) ", then
 * "après "; "" alone without a reference), and a function closing the servers.
 * `dossierBanc` is the bench folder (e.g. "bench/module"); `pagesCommunes` are files
 * of it copied over the reference's so both sides run the same page.
 */
export async function servirVersions(dossierBanc, sortie, pagesCommunes = []) {
  const serveurs = [];
  async function servir(racine, dossierSortie) {
    const configFile = path.join(racine, dossierBanc, "vite.config.ts");
    await build({ configFile, build: { outDir: dossierSortie, emptyOutDir: true } });
    const s = await preview({
      configFile,
      build: { outDir: dossierSortie },
      preview: { host: "127.0.0.1", port: 0, strictPort: false },
    });
    serveurs.push(s);
    return s.resolvedUrls.local[0];
  }
  const versions = [["", await servir(depot, sortie)]];
  const reference = process.env.REFERENCE;
  if (reference) {
    const dossier = `${sortie}-reference-${process.pid}`;
    rmSync(dossier, { recursive: true, force: true });
    mkdirSync(dossier, { recursive: true });
    execSync(`git archive ${reference} app bench | tar -x -C ${dossier}`, { cwd: depot });
    symlinkSync(path.join(depot, "node_modules"), path.join(dossier, "node_modules"));
    for (const fichier of pagesCommunes)
      copyFileSync(
        path.join(depot, dossierBanc, fichier),
        path.join(dossier, dossierBanc, fichier),
      );
    versions.unshift([`avant (${reference}) `, await servir(dossier, `${dossier}/dist`)]);
    versions[1][0] = "après ";
  }
  const fermer = () => Promise.all(serveurs.map((s) => s.close()));
  return { versions, fermer };
}
