// What changed in the store since the last push to the LAN server, read from the
// store's own change notices: each committed write names the keys it touched, so a
// save sends only its records instead of the whole snapshot. A write that names a
// range instead of keys (bulk writes, clearing a table) can only be told by a full push.
import type { IntervalTree, IntervalTreeNode, ObservabilitySet } from "dexie";
import { TABLES_MODULES } from "../../records/catalogue";
import { CLE_STRUCTURE, CLE_TOMBSTONES } from "../../records/store/schema";
import { CLE_INVITATIONS } from "../invitations/stockageInvitations";

/** Beyond this many records waiting, one full push is sent instead. */
export const MAX_FICHES_PARTIELLES = 5000;

export interface ChangementsLocaux {
  /** Per module table, the ids written or deleted. */
  fiches: Map<string, Set<string>>;
  /** Only a full push can tell what changed. */
  complet: boolean;
  comptes: boolean;
  structure: boolean;
  invitations: boolean;
  tombstones: boolean;
}

export function aucunChangement(): ChangementsLocaux {
  return {
    fiches: new Map(),
    complet: false,
    comptes: false,
    structure: false,
    invitations: false,
    tombstones: false,
  };
}

/** The parts kept in memory as well as in the store (organisation, accounts, invitations). */
export function changementsHorsFiches(): ChangementsLocaux {
  return { ...aucunChangement(), comptes: true, structure: true, invitations: true };
}

export function nombreFiches(c: ChangementsLocaux): number {
  let n = 0;
  for (const ids of c.fiches.values()) n += ids.size;
  return n;
}

export function estVide(c: ChangementsLocaux): boolean {
  return (
    !c.complet &&
    !c.comptes &&
    !c.structure &&
    !c.invitations &&
    !c.tombstones &&
    nombreFiches(c) === 0
  );
}

/** Adds `ajout` to `dans`; too many records waiting turn into a full push. */
export function ajouterChangements(dans: ChangementsLocaux, ajout: ChangementsLocaux): void {
  dans.complet ||= ajout.complet;
  dans.comptes ||= ajout.comptes;
  dans.structure ||= ajout.structure;
  dans.invitations ||= ajout.invitations;
  dans.tombstones ||= ajout.tombstones;
  if (dans.complet) {
    dans.fiches.clear();
    return;
  }
  for (const [table, ids] of ajout.fiches) {
    const cible = dans.fiches.get(table) ?? new Set<string>();
    for (const id of ids) cible.add(id);
    dans.fiches.set(table, cible);
  }
  if (nombreFiches(dans) > MAX_FICHES_PARTIELLES) {
    dans.complet = true;
    dans.fiches.clear();
  }
}

function noeuds(arbre: IntervalTree | null | undefined, sortie: IntervalTreeNode[] = []) {
  if (!arbre || arbre.d === 0) return sortie;
  const noeud = arbre as IntervalTreeNode;
  sortie.push(noeud);
  noeuds(noeud.l, sortie);
  noeuds(noeud.r, sortie);
  return sortie;
}

/** Each single text key of a primary-key part, or undefined when a range was written. */
function clesUniques(arbre: IntervalTree): string[] | undefined {
  const cles: string[] = [];
  for (const n of noeuds(arbre)) {
    if (n.from !== n.to || typeof n.from !== "string") return undefined;
    cles.push(n.from);
  }
  return cles;
}

const TABLES_FICHES = new Set<string>(TABLES_MODULES);

/** What the written parts of database `nomBase` change in the snapshot (maybe nothing). */
export function changementsDesParties(
  parties: ObservabilitySet,
  nomBase: string,
): ChangementsLocaux {
  const c = aucunChangement();
  const prefixe = `idb://${nomBase}/`;
  for (const [partie, arbre] of Object.entries(parties)) {
    if (!partie.startsWith(prefixe)) continue;
    const [table, index] = partie.slice(prefixe.length).split("/");
    if (table === "comptes") c.comptes = true;
    // Index parts repeat what the primary-key part says.
    if (index !== "") continue;
    const cles = clesUniques(arbre);
    if (TABLES_FICHES.has(table)) {
      if (cles === undefined) c.complet = true;
      else if (cles.length > 0) c.fiches.set(table, new Set(cles));
    } else if (table === "parametres") {
      c.structure ||= cles === undefined || cles.includes(CLE_STRUCTURE);
    } else if (table === "meta") {
      // `meta` holds the invitations and the deletion records among other keys.
      c.invitations ||= cles === undefined || cles.includes(CLE_INVITATIONS);
      c.tombstones ||= cles === undefined || cles.includes(CLE_TOMBSTONES);
    }
  }
  const ajuste = aucunChangement();
  ajouterChangements(ajuste, c);
  return ajuste;
}
