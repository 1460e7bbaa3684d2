// The (at most) three columns of a module's compact list on a phone, with
// their short headers: an identifying column, an amount, and the status.
import type { DefinitionChamp, DefinitionModule, TypeChamp } from "../../records/catalogue";

export type AlignementColonne = "left" | "center" | "right";

export interface ColonneCompacte {
  cle: string;
  libelleCourt: string;
  type: TypeChamp;
  align: AlignementColonne;
  estMontant: boolean;
}

const MOTS_MONTANT_COMPACT = [
  "montant",
  "solde",
  "total",
  "verse",
  "attendu",
  "arriere",
  "avance",
  "cout",
  "prix",
  "part_",
];
const LONGUEUR_MAX_EN_TETE = 13;

/** Amount for the compact list (shown with the currency, right-aligned, totalled). */
export function estMontantCompact(champ: DefinitionChamp): boolean {
  if (champ.type === "montant") return true;
  if (champ.type !== "calcule") return false;
  const cle = champ.cle.toLowerCase();
  return (
    MOTS_MONTANT_COMPACT.some((mot) => cle.includes(mot)) &&
    !cle.includes("moyenne") &&
    !cle.includes("pct")
  );
}

/** Lower case with "é" read as "e", "û" as "u" and "à" as "a", for header matching. */
function normaliser(texte: string): string {
  return texte.toLowerCase().replace(/é/g, "e").replace(/û/g, "u").replace(/à/g, "a");
}

const EN_TETES_CONNUS: readonly [(t: string) => boolean, string][] = [
  [(t) => t.startsWith("immatriculation"), "Véhicule"],
  [(t) => t.startsWith("numero") || t.includes("n°"), "Réf."],
  [(t) => t.startsWith("categorie"), "Cat."],
  [(t) => t.includes("conducteur"), "Conducteur"],
  [(t) => t.includes("statut"), "Statut"],
  [(t) => t.includes("date"), "Date"],
  [(t) => t.includes("montant reellement verse"), "Versé"],
  [(t) => t.includes("montant attendu"), "Attendu"],
  [(t) => t.startsWith("reste a verser") || t.includes("arrier"), "Arriéré"],
  [(t) => t.startsWith("solde"), "Solde"],
  [(t) => t.includes("cout total"), "Coût"],
  [(t) => t.includes("montant"), "Montant"],
  [(t) => t.includes("prix"), "Prix"],
];

/** Short header of a compact list column. */
export function libelleColonneCompacte(champ: DefinitionChamp): string {
  const texte = (champ.libelle || champ.cle)
    .replace(/\([^)]*\)/g, "")
    .replace(/\s+/g, " ")
    .trim();
  const normalise = normaliser(texte);
  const connu = EN_TETES_CONNUS.find(([correspond]) => correspond(normalise));
  if (connu) return connu[1];
  if (texte.length <= LONGUEUR_MAX_EN_TETE) return texte;
  const premierMot = texte.split(/\s+/)[0];
  if (premierMot.length >= 4 && premierMot.length <= LONGUEUR_MAX_EN_TETE) return premierMot;
  return texte.slice(0, 12);
}

function alignement(champ: DefinitionChamp): AlignementColonne {
  if (estMontantCompact(champ) || champ.type === "entier") return "right";
  if (champ.type === "statut" || champ.type === "date") return "center";
  return "left";
}

export function colonnesListeCompacte(module: DefinitionModule): ColonneCompacte[] {
  const cles =
    module.colonnes.length > 0 ? module.colonnes : module.champs.slice(0, 3).map((c) => c.cle);
  const candidats = cles
    .map((cle) => module.champs.find((c) => c.cle === cle))
    .filter((c): c is DefinitionChamp => c !== undefined);
  if (candidats.length === 0) return [];

  const [premier, ...suivants] = candidats;
  const statut = suivants.find((c) => c.type === "statut");
  const montant = suivants.find((c) => estMontantCompact(c));
  const place = statut ? 2 : 3;

  const retenus: DefinitionChamp[] = [premier];
  for (const champ of suivants) {
    if (retenus.length >= place) break;
    if (champ !== statut && champ !== montant) retenus.push(champ);
  }
  if (montant) {
    if (retenus.length < place) retenus.push(montant);
    else if (retenus.length < 2) retenus.push(montant);
    else retenus[retenus.length - 1] = montant;
  }
  if (statut) retenus.push(statut);

  return retenus.map((champ) => ({
    cle: champ.cle,
    libelleCourt: libelleColonneCompacte(champ),
    type: champ.type,
    align: alignement(champ),
    estMontant: estMontantCompact(champ),
  }));
}
