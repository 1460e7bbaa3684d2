// Two-phase reception of what the LAN server hands over. A pull is first written
// whole to an inbox in the store (table `meta`); only then is it acknowledged to
// the host, and applied in order, a chunk per transaction, each entry leaving the
// inbox in the transaction that stores it. A failure leaves the rest for the next
// cycle. Applying is idempotent by `op_uuid` over a bounded list of applied ids,
// so a batch delivered again never overwrites a newer version.
import type { ConflitSynchronisation } from "../../documents/synchronisation/types";
import { estTableModule, TABLES_MODULES } from "../../records/catalogue";
import { ACTIONS_JOURNAL } from "../../records/journal/actions";
import { ecrireEntreeJournal } from "../../records/journal/journal";
import { baseCourante, type BaseLocale } from "../../records/store/base";
import { enregistrerFiche } from "../../records/store/enregistrer";
import { versionLue } from "../../records/store/enveloppe";
import { supprimerFiches } from "../../records/store/supprimer";
import type { InvitationEquipe } from "../invitations/invitation";
import { CLE_INVITATIONS, listeInvitationsDepuis } from "../invitations/stockageInvitations";
import { editionDeplacee, retenirEditionDeplacee } from "./editionsDeplacees";
import { PREFIXE_CLES_ECHANGE } from "./ecouteStockage";
import { fusionnerComptes, fusionnerInvitations } from "./fusions";
import { tirageNonVide, type MutationWifi, type ResultatTirage } from "./statutServeur";

export const PREFIXE_ENTREE = `${PREFIXE_CLES_ECHANGE}boite_`;
export const CLE_LOT_A_ACQUITTER = `${PREFIXE_CLES_ECHANGE}lot_a_acquitter`;
export const CLE_OPS_APPLIQUEES = `${PREFIXE_CLES_ECHANGE}ops_appliquees`;
/** Applied ids kept; the server keeps 1000, and only unacknowledged batches come again. */
export const OPS_RETENUES = 5000;
/** Entries stored per transaction. */
const TAILLE_TRANCHE = 100;
/** Journal user of a change that names none. */
export const UTILISATEUR_WIFI_DEFAUT = "collab_wifi";

export type EntreeBoite =
  | { genre: "mutation"; mutation: MutationWifi }
  | { genre: "comptes"; comptes: Record<string, unknown>[] }
  | { genre: "invitations"; invitations: Record<string, unknown>[] };

const cleEntree = (rang: number) => `${PREFIXE_ENTREE}${String(rang).padStart(12, "0")}`;

async function lireOps(base: BaseLocale): Promise<string[]> {
  const ligne = await base.meta.get(CLE_OPS_APPLIQUEES);
  return Array.isArray(ligne?.valeur) ? (ligne.valeur as string[]) : [];
}

function lignesBoite(base: BaseLocale) {
  return base.meta.where("cle").startsWith(PREFIXE_ENTREE);
}

/**
 * Writes a pull into the inbox in one transaction, leaving out changes already
 * applied or already waiting, and records the batch to acknowledge. Resolves with
 * the number of entries added; throws when the store refuses (nothing is written).
 */
export async function deposerTirage(tirage: ResultatTirage): Promise<number> {
  const base = baseCourante();
  return base.transaction("rw", base.meta, async () => {
    const presentes = await lignesBoite(base).toArray();
    const connues = new Set(await lireOps(base));
    for (const ligne of presentes) {
      const e = ligne.valeur as EntreeBoite;
      if (e.genre === "mutation" && e.mutation.op_uuid) connues.add(e.mutation.op_uuid);
    }
    const derniere = presentes.length
      ? Number(presentes[presentes.length - 1].cle.slice(PREFIXE_ENTREE.length))
      : 0;
    const nouvelles: EntreeBoite[] = [];
    for (const mutation of tirage.mutations) {
      if (mutation.op_uuid && connues.has(mutation.op_uuid)) continue;
      if (mutation.op_uuid) connues.add(mutation.op_uuid);
      nouvelles.push({ genre: "mutation", mutation });
    }
    if (tirage.comptes_maj) nouvelles.push({ genre: "comptes", comptes: tirage.comptes_maj });
    if (tirage.invitations_maj) {
      nouvelles.push({ genre: "invitations", invitations: tirage.invitations_maj });
    }
    if (nouvelles.length > 0) {
      await base.meta.bulkPut(
        nouvelles.map((valeur, i) => ({ cle: cleEntree(derniere + 1 + i), valeur })),
      );
    }
    // This pull confirmed the previous batch; what remains to confirm is this one.
    // An empty pull writes nothing at all.
    const lot = tirageNonVide(tirage) ? tirage.lot : 0;
    const ligneLot = await base.meta.get(CLE_LOT_A_ACQUITTER);
    if ((ligneLot?.valeur ?? 0) !== lot)
      await base.meta.put({ cle: CLE_LOT_A_ACQUITTER, valeur: lot });
    return nouvelles.length;
  });
}

export async function lireLotAAcquitter(): Promise<number> {
  const ligne = await baseCourante().meta.get(CLE_LOT_A_ACQUITTER);
  return typeof ligne?.valeur === "number" ? ligne.valeur : 0;
}

export async function compterEntreesBoite(): Promise<number> {
  return lignesBoite(baseCourante()).count();
}

export interface ContexteApplication {
  /** Version of a record in the server's copy as last pushed, when known. */
  versionPoussee: (table: string, id: string) => number | undefined;
  /** The invitation list in memory, used when none is stored. */
  invitationsEnMemoire: () => readonly InvitationEquipe[];
}

export interface BilanApplication {
  /** Records stored or deleted: table, id and the version now held (undefined once deleted). */
  fiches: Array<{ table: string; id: string; version: number | undefined }>;
  comptesModifies: boolean;
  /** The merged invitation list, when an entry brought one. */
  invitations?: InvitationEquipe[];
  conflits: number;
  /** The pending conflict list once this apply added to it (to tell its listeners). */
  conflitsEnAttente?: ConflitSynchronisation[];
  /** Entries still waiting (after a failure). */
  restantes: number;
  /** The store's failure, when applying stopped on one. */
  erreur?: unknown;
}

async function appliquerMutation(
  base: BaseLocale,
  m: MutationWifi,
  contexte: ContexteApplication,
  bilan: BilanApplication,
): Promise<void> {
  const utilisateur = m.utilisateur || UTILISATEUR_WIFI_DEFAUT;
  if (!estTableModule(m.table)) return;
  const table = base.tableModule(m.table);
  if (m.type === "upsert" && m.record && typeof m.record.id === "string" && m.record.id !== "") {
    const id = m.record.id;
    const ancien = (await table.get(id)) as Record<string, unknown> | undefined;
    const deplacee = editionDeplacee(ancien, m.record, contexte.versionPoussee(m.table, id));
    const resultat = await enregistrerFiche(m.table, m.record, utilisateur);
    if (!resultat.ok) throw new Error(resultat.message);
    if (deplacee && ancien) {
      bilan.conflitsEnAttente = await retenirEditionDeplacee(base, m.table, ancien, resultat.fiche);
      await ecrireEntreeJournal(
        base,
        utilisateur,
        ACTIONS_JOURNAL.CONFLIT_WIFI_EN_ATTENTE,
        `${m.table}:${id}`,
        `version_locale=${versionLue(ancien)}`,
      );
      bilan.conflits++;
    }
    bilan.fiches.push({ table: m.table, id, version: resultat.fiche.version_enregistrement });
  } else if (m.type === "delete" && typeof m.id === "string" && m.id !== "") {
    const ancien = (await table.get(m.id)) as Record<string, unknown> | undefined;
    const deplacee = editionDeplacee(ancien, undefined, contexte.versionPoussee(m.table, m.id));
    const resultat = await supprimerFiches(m.table, [m.id], utilisateur);
    if (!resultat.ok) throw new Error(resultat.message);
    if (deplacee && ancien) {
      bilan.conflitsEnAttente = await retenirEditionDeplacee(base, m.table, ancien, null);
      await ecrireEntreeJournal(
        base,
        utilisateur,
        ACTIONS_JOURNAL.CONFLIT_WIFI_EN_ATTENTE,
        `${m.table}:${m.id}`,
        "suppression",
      );
      bilan.conflits++;
    }
    bilan.fiches.push({ table: m.table, id: m.id, version: undefined });
  }
  // Any other entry (unknown table or type, missing record) is passed over.
}

/** Applies the inbox in order; never throws (a failure is reported in the bilan). */
export async function appliquerBoite(contexte: ContexteApplication): Promise<BilanApplication> {
  const base = baseCourante();
  const bilan: BilanApplication = { fiches: [], comptesModifies: false, conflits: 0, restantes: 0 };
  const tables = [
    ...TABLES_MODULES.map((t) => base.tableModule(t)),
    base.comptes,
    base.journal,
    base.meta,
  ];
  try {
    for (;;) {
      const tranche = await lignesBoite(base).limit(TAILLE_TRANCHE).toArray();
      if (tranche.length === 0) break;
      // What this chunk adds to the bilan counts only once it has committed.
      const partiel: BilanApplication = { ...bilan, fiches: [], conflits: 0 };
      await base.transaction("rw", tables, async () => {
        const ops = await lireOps(base);
        const appliquees = new Set(ops);
        for (const ligne of tranche) {
          if ((await base.meta.get(ligne.cle)) === undefined) continue; // taken by another page
          const entree = ligne.valeur as EntreeBoite;
          if (entree.genre === "mutation") {
            const op = entree.mutation.op_uuid;
            if (!op || !appliquees.has(op)) {
              await appliquerMutation(base, entree.mutation, contexte, partiel);
              if (op) {
                appliquees.add(op);
                ops.push(op);
              }
            }
          } else if (entree.genre === "comptes") {
            const locaux = await base.comptes.toArray();
            const modifies = fusionnerComptes(locaux, entree.comptes);
            if (modifies.length > 0) {
              await base.comptes.bulkPut(modifies);
              partiel.comptesModifies = true;
            }
          } else if (entree.genre === "invitations") {
            const stockee = await base.meta.get(CLE_INVITATIONS);
            const locales =
              stockee === undefined
                ? [...contexte.invitationsEnMemoire()]
                : listeInvitationsDepuis(stockee.valeur);
            const { liste, modifiee } = fusionnerInvitations(locales, entree.invitations);
            if (modifiee) await base.meta.put({ cle: CLE_INVITATIONS, valeur: liste });
            partiel.invitations = liste;
          }
          await base.meta.delete(ligne.cle);
        }
        await base.meta.put({ cle: CLE_OPS_APPLIQUEES, valeur: ops.slice(-OPS_RETENUES) });
      });
      bilan.fiches.push(...partiel.fiches);
      bilan.conflits += partiel.conflits;
      bilan.conflitsEnAttente = partiel.conflitsEnAttente;
      bilan.comptesModifies = partiel.comptesModifies;
      bilan.invitations = partiel.invitations;
    }
  } catch (erreur) {
    bilan.erreur = erreur;
  }
  try {
    bilan.restantes = await lignesBoite(base).count();
  } catch {
    bilan.restantes = bilan.erreur ? 1 : 0;
  }
  return bilan;
}
