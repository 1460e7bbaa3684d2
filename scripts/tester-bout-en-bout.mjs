/* global process, console */
// End-to-end layer: every file once; the files that failed run once more, each from a fresh host
// and profile as always, and the layer passes only if they all pass then. A file failing twice
// fails the layer. Each retried file is named on the output, so a flaky test stays visible
// instead of being forgotten; nothing is retried inside a file (its tests share one host).
//   node scripts/tester-bout-en-bout.mjs [vitest arguments...]
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";

const dossier = mkdtempSync(join(tmpdir(), "zobrix-e2e-"));
const resultats = join(dossier, "resultats.json");

/** Runs vitest with `arguments_` after its own options (file filters or options given here). */
function lancer(arguments_) {
  const etat = spawnSync(
    "npx",
    [
      "vitest",
      "run",
      "--config",
      "vitest.e2e.config.ts",
      "--reporter=default",
      "--reporter=json",
      `--outputFile.json=${resultats}`,
      ...arguments_,
    ],
    { stdio: "inherit" },
  );
  return etat.status === 0;
}

/** The files with a failed test, or undefined when the report cannot be read. */
function fichiersEnEchec() {
  try {
    const rapport = JSON.parse(readFileSync(resultats, "utf8"));
    return rapport.testResults
      .filter((r) => r.status !== "passed")
      .map((r) => relative(process.cwd(), r.name));
  } catch {
    return undefined;
  }
}

const demandes = process.argv.slice(2);
let reussi = lancer(demandes);
if (!reussi) {
  const echecs = fichiersEnEchec();
  // No report (the run itself broke) or nothing named: no retry, the failure stands.
  if (echecs && echecs.length > 0) {
    console.log(`\nBout en bout : nouvel essai des fichiers en échec : ${echecs.join(", ")}`);
    reussi = lancer([...demandes.filter((a) => a.startsWith("-")), ...echecs]);
    console.log(
      reussi
        ? `Bout en bout : réussis au second essai (instables, à corriger) : ${echecs.join(", ")}`
        : "Bout en bout : échec confirmé au second essai.",
    );
  }
}
rmSync(dossier, { recursive: true, force: true });
process.exit(reussi ? 0 : 1);
