// Reads and writes of the module screen, whichever side holds the data: the
// local store (principal device, or training mode) or the principal reached
// through mutations (secondary device). Every outcome is a result record.
import {
  ajouterConflitsEnAttente,
  ORIGINE_CONFLIT_FORMULAIRE,
} from "../../documents/synchronisation";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { baseCourante, enregistrerFiche, supprimerFiches } from "../../records/store";
import {
  construireUpsertExterne,
  lireResultatUpsert,
  type EnvoiMutationExterne,
  type IssueEnregistrement,
} from "./mutationsExternes";
import { texteValeur } from "./recherche";

/** Where the screen's records live for this opening. */
export interface SourceDonnees {
  modeFormation: boolean;
  /** Snapshot tables of a secondary device; absent on the principal. */
  tablesExternes?: Readonly<Record<string, readonly ValeursFiche[] | undefined>>;
  onMutationExterne?: EnvoiMutationExterne;
  utilisateur: string;
}

export function estDistant(source: SourceDonnees): boolean {
  return source.tablesExternes !== undefined && !source.modeFormation;
}

/** Most recently modified first (ISO texts compare as text). */
function parModificationDecroissante(fiches: ValeursFiche[]): ValeursFiche[] {
  return fiches.sort((a, b) => {
    const ma = texteValeur(a.modifie_le);
    const mb = texteValeur(b.modifie_le);
    return ma < mb ? 1 : ma > mb ? -1 : 0;
  });
}

export type ResultatChargement = { ok: true; fiches: ValeursFiche[] } | { ok: false };

export async function chargerFiches(
  module: DefinitionModule,
  source: SourceDonnees,
): Promise<ResultatChargement> {
  if (estDistant(source)) {
    const table = source.tablesExternes?.[module.table];
    const fiches = (Array.isArray(table) ? table : []).filter((f) => f && f.est_formation !== true);
    return { ok: true, fiches: parModificationDecroissante(fiches.slice()) };
  }
  try {
    const toutes = await baseCourante().tableModule(module.table).toArray();
    // A record without the flag is a real one: it must never vanish from the list.
    const fiches = toutes.filter((f) => (f.est_formation === true) === source.modeFormation);
    return { ok: true, fiches: parModificationDecroissante(fiches) };
  } catch {
    return { ok: false };
  }
}

export async function enregistrerDepuisFormulaire(
  module: DefinitionModule,
  valeurs: ValeursFiche,
  versionBase: number | null,
  source: SourceDonnees,
): Promise<IssueEnregistrement> {
  if (estDistant(source)) {
    if (!source.onMutationExterne)
      return { ok: false, conflit: false, message: "Enregistrement non appliqué." };
    const mutation = construireUpsertExterne(module.table, valeurs, versionBase);
    if (mutation.type !== "upsert")
      return { ok: false, conflit: false, message: "Enregistrement non appliqué." };
    try {
      return lireResultatUpsert(await source.onMutationExterne(mutation), mutation.record);
    } catch {
      return { ok: false, conflit: false, message: "Enregistrement refusé par l'appareil maître." };
    }
  }
  // Outside training, a form opened on an older version than the stored one is
  // not written: the two versions go to the conflict dialog instead.
  const versionControlee = source.modeFormation ? null : versionBase;
  const resultat = await enregistrerFiche(
    module.table,
    valeurs,
    source.utilisateur,
    source.modeFormation,
    versionControlee,
  );
  if (resultat.ok) return { ok: true, fiche: resultat.fiche };
  if (!("ficheStockee" in resultat) || versionControlee === null)
    return { ok: false, conflit: false, message: resultat.message };
  const stockee = resultat.ficheStockee;
  const attente = await ajouterConflitsEnAttente([
    {
      table: module.table,
      id: stockee.id,
      local: { ...stockee, ...valeurs, id: stockee.id, version_enregistrement: versionControlee },
      distant: stockee,
      source: "local",
      origine: ORIGINE_CONFLIT_FORMULAIRE,
      cote_stocke: "distant",
    },
  ]);
  return attente.ok
    ? { ok: false, conflit: true, message: resultat.message }
    : { ok: false, conflit: false, message: attente.message };
}

export type ResultatSuppression =
  { ok: true } | { ok: false; message: string; fermerDialogue: boolean };

export async function supprimerDepuisEcran(
  module: DefinitionModule,
  ids: readonly string[],
  source: SourceDonnees,
): Promise<ResultatSuppression> {
  if (estDistant(source)) {
    const envoyer = source.onMutationExterne;
    if (!envoyer)
      return {
        ok: false,
        fermerDialogue: true,
        message: "Suppression refusée par l'appareil maître.",
      };
    // One mutation per id, in order; the first refusal stops (those sent stay sent).
    for (const id of ids) {
      let resultat;
      try {
        resultat = await envoyer({ type: "delete", table: module.table, id });
      } catch {
        resultat = { ok: false };
      }
      if (!resultat.ok && !resultat.horsLigne)
        return {
          ok: false,
          fermerDialogue: true,
          message: resultat.message || "Suppression refusée par l'appareil maître.",
        };
    }
    return { ok: true };
  }
  const resultat = await supprimerFiches(module.table, ids, source.utilisateur);
  return resultat.ok
    ? { ok: true }
    : { ok: false, fermerDialogue: false, message: resultat.message };
}
