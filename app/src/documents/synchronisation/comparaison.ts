// Pure comparison rules of conflicts: which members count, how values read as
// text, and the rows of the dialog's comparison table.
import { trouverModuleParTable, type ValeursFiche } from "../../records/catalogue";
import type { ConflitSynchronisation } from "./types";

/** Envelope members left out of every comparison. */
export const ChampsIgnoresConflit: ReadonlySet<string> = new Set([
  "id",
  "op_uuid",
  "cree_le",
  "modifie_le",
  "version_enregistrement",
  "est_exemple",
  "est_formation",
]);

/** A value as the comparison shows it; missing and empty values read "—". */
export function texteValeurConflit(valeur: unknown): string {
  if (valeur === undefined || valeur === null || valeur === "") return "—";
  if (typeof valeur === "string") return valeur;
  if (typeof valeur === "number" || typeof valeur === "boolean") return String(valeur);
  try {
    return JSON.stringify(valeur) ?? "—";
  } catch {
    return String(valeur);
  }
}

function membresCompares(a: ValeursFiche, b: ValeursFiche): string[] {
  const cles = [...Object.keys(a)];
  for (const cle of Object.keys(b)) if (!(cle in a)) cles.push(cle);
  return cles.filter((cle) => !ChampsIgnoresConflit.has(cle));
}

/**
 * True when nothing the dialog would show differs: every member outside
 * `ChampsIgnoresConflit` reads the same text on both sides.
 */
export function fichesEquivalentes(a: ValeursFiche, b: ValeursFiche): boolean {
  return membresCompares(a, b).every(
    (cle) => texteValeurConflit(a[cle]) === texteValeurConflit(b[cle]),
  );
}

/** Version shown for a side: its whole version ≥ 1, else 1. */
export function versionAffichee(fiche: ValeursFiche): number {
  const v = fiche.version_enregistrement;
  return typeof v === "number" && Number.isInteger(v) && v >= 1 ? v : 1;
}

export interface LigneComparaison {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differente: boolean;
}

/** Rows of the comparison table: local members first in their order, then those only the distant side has. */
export function lignesComparaison(conflit: ConflitSynchronisation): LigneComparaison[] {
  const module = trouverModuleParTable(conflit.table);
  return membresCompares(conflit.local, conflit.distant).map((cle) => {
    const local = texteValeurConflit(conflit.local[cle]);
    const distant = texteValeurConflit(conflit.distant[cle]);
    return {
      cle,
      libelle: module?.champs.find((c) => c.cle === cle)?.libelle ?? cle,
      local,
      distant,
      differente: local !== distant,
    };
  });
}

/** Module name of a conflict's table, or the table name when no module has it. */
export function nomModuleConflit(table: string): string {
  return trouverModuleParTable(table)?.nom ?? table;
}
