/* global process */
// A fresh user profile for one run of the host: its own documents and data folders.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function profilNeuf() {
  const dossier = mkdtempSync(join(tmpdir(), "zobrix-banc-"));
  return {
    dossier,
    env: {
      ...process.env,
      HOME: dossier,
      USERPROFILE: dossier,
      LOCALAPPDATA: dossier,
      XDG_DATA_HOME: join(dossier, "donnees"),
      XDG_CACHE_HOME: join(dossier, "cache"),
      XDG_CONFIG_HOME: join(dossier, "config"),
    },
  };
}
