// What a client quote or invoice of a job prints, taken from the job record, the
// organisation and, when the contacts module knows the client, the client's phone.
// Pure: no store, no clock.
import { formaterMontant } from "../../commun/montants";
import { nombreEnLettres } from "../../commun/nombreEnLettres";
import type { StructureDocument } from "../types";

export type TypePieceClient = "devis" | "facture";

export interface LigneTravaux {
  designation: string;
  detail: string;
  surfaceM2: number;
  prixM2: number;
  montant: number;
}

export interface DemandeDevisFacture {
  type: TypePieceClient;
  /** Quote: the job number; invoice: "FAC-<année>-<n°>". */
  numero: string;
  /** Job number the piece refers to. */
  numeroChantier: string;
  dateDocument: string;
  /** Quote only: last day the offer holds. */
  dateValidite?: string;
  structure: StructureDocument;
  devise: string;
  /** `lieu`: the client's district from the contacts module. */
  client: { nom: string; telephone?: string; lieu?: string };
  lignes: LigneTravaux[];
  total: number;
  avance: number;
  solde: number;
  /** How the organisation is paid, one line each. */
  moyensPaiement: string[];
  observations?: string;
}

/** Validity of a quote unless the organisation sets another. */
export const VALIDITE_DEVIS_JOURS = 30;

function nombre(valeur: unknown): number {
  const n = typeof valeur === "number" ? valeur : Number(String(valeur ?? "").replace(/\s/g, ""));
  return Number.isFinite(n) ? Math.round(n) : 0;
}

function texte(valeur: unknown): string {
  return valeur == null ? "" : String(valeur).trim();
}

/** "JJ/MM/AAAA" plus a number of days, or "" when the date cannot be read. */
export function ajouterJours(date: string, jours: number): string {
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(date);
  if (!m) return "";
  const d = new Date(Date.UTC(Number(m[3]), Number(m[2]) - 1, Number(m[1]) + jours));
  const deux = (n: number) => String(n).padStart(2, "0");
  return `${deux(d.getUTCDate())}/${deux(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

/**
 * The client's phone and district from the contacts module, matched on the name (case
 * and spaces ignored; the first contact of that name with a phone wins), else on the
 * name without its remarks in brackets when one contact alone has it.
 */
export function contactClient(
  nomClient: string,
  contacts: readonly Record<string, unknown>[],
): { telephone?: string; lieu?: string } {
  const cle = (t: string) => t.toLocaleLowerCase("fr").replace(/\s+/g, " ").trim();
  // "Mme X (Villa R+1 Bacongo)" and "Mme X (Propriétaire villa)": the same person.
  const sansRemarque = (t: string) => cle(t.replace(/\([^)]*\)/g, " "));
  const recherche = cle(nomClient);
  if (!recherche) return {};
  const joignables = contacts.filter((c) => texte(c.telephone));
  let trouve = joignables.find((c) => cle(texte(c.nom_complet)) === recherche);
  if (!trouve && sansRemarque(nomClient)) {
    // Without its remark a name must point to one contact only: a wrong phone is worse than none.
    const memeNom = joignables.filter(
      (c) => sansRemarque(texte(c.nom_complet)) === sansRemarque(nomClient),
    );
    if (memeNom.length === 1) trouve = memeNom[0];
  }
  if (!trouve) return {};
  return {
    telephone: texte(trouve.telephone),
    lieu: texte(trouve.quartier_specialite) || undefined,
  };
}

/** The client's phone from the contacts module, when known. */
export function telephoneClient(
  nomClient: string,
  contacts: readonly Record<string, unknown>[],
): string | undefined {
  return contactClient(nomClient, contacts).telephone;
}

/** "Arrêté le présent devis à la somme de … francs CFA" (or the organisation's currency). */
export function arreteEnLettres(type: TypePieceClient, montant: number, devise: string): string {
  const monnaie = /^F?\s?CFA$/i.test(devise.trim()) ? "francs CFA" : devise.trim();
  const piece = type === "devis" ? "le présent devis" : "la présente facture";
  const lettres = nombreEnLettres(montant);
  const de = /^un\b/.test(lettres) ? "d'" : "de ";
  return `Arrêté ${piece} à la somme ${de}${lettres} ${monnaie} (${formaterMontant(montant, devise)}).`;
}

export function construireDemandeDevisFacture(entree: {
  type: TypePieceClient;
  fiche: Record<string, unknown>;
  numero: string;
  dateDocument: string;
  structure: StructureDocument & { validiteDevisJours?: number; moyensPaiement?: string };
  devise: string;
  contacts: readonly Record<string, unknown>[];
}): DemandeDevisFacture {
  const { fiche, structure } = entree;
  const surface = nombre(fiche.quantite);
  const prix = nombre(fiche.prix_unitaire);
  const total = Math.max(0, surface * prix);
  const avance = Math.max(0, nombre(fiche.montant_verse));
  const nomClient = texte(fiche.nom_client);
  const jours =
    typeof structure.validiteDevisJours === "number" && structure.validiteDevisJours > 0
      ? Math.round(structure.validiteDevisJours)
      : VALIDITE_DEVIS_JOURS;
  const moyens = texte(structure.moyensPaiement)
    .split(/\n/)
    .map((l) => l.trim())
    .filter(Boolean);
  if (moyens.length === 0 && texte(fiche.mode_paiement))
    moyens.push(`Mode convenu : ${texte(fiche.mode_paiement)}`);
  return {
    type: entree.type,
    numero: entree.numero,
    numeroChantier: texte(fiche.numero_chantier),
    dateDocument: entree.dateDocument,
    dateValidite: entree.type === "devis" ? ajouterJours(entree.dateDocument, jours) : undefined,
    structure,
    devise: entree.devise,
    client: { nom: nomClient, ...contactClient(nomClient, entree.contacts) },
    lignes: [
      {
        designation: texte(fiche.type_travaux) || "Travaux de peinture",
        detail: texte(fiche.finition_peinture),
        surfaceM2: surface,
        prixM2: prix,
        montant: total,
      },
    ],
    total,
    avance,
    solde: Math.max(0, total - avance),
    moyensPaiement: moyens,
    observations: texte(fiche.observations) || undefined,
  };
}

/**
 * The WhatsApp message that goes with a quote or invoice ("*…*" is bold there): who
 * sends it, the piece, the work, the amounts and, for a quote, its validity.
 */
export function resumePieceWhatsApp(demande: DemandeDevisFacture, nomFichier: string): string {
  const devis = demande.type === "devis";
  const montant = (n: number) => formaterMontant(n, demande.devise);
  const lignes = [
    `*${demande.structure.nomOrganisme?.trim() || "Entreprise"} — ${devis ? "Devis" : "Facture"} n° ${demande.numero}*`,
    `Client : ${demande.client.nom || "—"}`,
    `Date : ${demande.dateDocument}`,
    ...demande.lignes.map(
      (l) => `Travaux : ${l.designation}${l.detail ? ` (${l.detail})` : ""}, ${l.surfaceM2} m²`,
    ),
    `Total : ${montant(demande.total)}`,
    `Avance reçue : ${montant(demande.avance)}`,
    `${devis ? "Reste à payer" : "Solde à payer"} : ${montant(demande.solde)}`,
  ];
  if (devis && demande.dateValidite) lignes.push(`Valable jusqu'au : ${demande.dateValidite}`);
  if (!devis && demande.solde === 0) lignes.push("Facture acquittée.");
  lignes.push(`Document PDF : ${nomFichier}`);
  return lignes.join("\n");
}
