// Width profile of a field in the wide form, from its key, label and type.
// The first rule that applies wins; key and label are compared in lower case.
import type { DefinitionChamp } from "../../records/catalogue";

export type ProfilLargeur = "pleine_largeur" | "etendu" | "genereux" | "modere" | "compact";

export interface LargeurChamp {
  profil: ProfilLargeur;
  poidsBase: number;
}

export const POIDS_PROFIL: Readonly<Record<ProfilLargeur, number>> = {
  pleine_largeur: 100,
  etendu: 40,
  genereux: 30,
  modere: 20,
  compact: 10,
};

const MOTS_PLEINE_LARGEUR = [
  "observation",
  "commentaire",
  "remarque",
  "protocole",
  "consignes",
  "bibliographie",
];
const TEXTE_LONG = /notes?_?long|description_?long|programme_?detail/;

const CLES_COMPACTES = new Set([
  "age",
  "coefficient",
  "coef",
  "credit",
  "credits",
  "credit_ects",
  "credits_ects",
  "credit_valides",
  "credits_valides",
  "seuil",
  "seuil_alerte",
  "seuil_mini",
  "quantite",
  "quantite_stock",
  "qte",
  "effectif",
  "effectif_presents",
  "nouveaux_visiteurs",
  "taille_foyer",
  "duree",
  "duree_jours",
  "duree_minutes",
  "heures",
  "heures_prevues",
  "temps_compose",
  "note",
  "note_obtenue",
  "note_visee",
  "taux",
  "pourcent",
  "pourcentage",
  "rang",
  "etage",
  "places",
  "chambres",
  "pax",
  "score",
  "code_postal",
  "cp",
]);
const CLE_NOMBRE_DE = /^(?:nb|nombre)_[a-z0-9_]+$/;

const MOTS_GRANDEUR = [
  "kilometr",
  "compteur",
  "annee",
  "surface",
  "superficie",
  "montant",
  "prix",
  "cout",
  "valeur",
  "budget",
  "solde",
  "reste",
  "verse",
  "attendu",
  "salaire",
  "loyer",
  "taxe",
];

const CLE_IDENTIFIANT = /^(?:code|ref|reference|numero|num|matricule)(?:_|$)/;
const LONGUEUR_OPTION_GENEREUSE = 24;

const MOTS_NOM = [
  "nom_complet",
  "nom_prenom",
  "client_nom",
  "patient_nom",
  "conducteur_nom",
  "nom_patient",
  "nom_client",
  "nom_fidele",
  "nom_organisme",
  "nom_structure",
  "signataire_nom",
  "chauffeur",
  "beneficiaire",
  "employe",
  "salarie",
  "fidele",
  "responsable",
  "prescripteur",
  "enseignant",
  "designation",
  "intitule",
  "libelle",
  "motif",
  "sujet",
  "theme",
  "objet",
  "formation",
  "matiere",
  "medicament",
  "article",
  "prestation",
  "evenement",
  "email",
  "courriel",
];

const MOTS_LIEU = [
  "adresse",
  "rue",
  "avenue",
  "boulevard",
  "voie",
  "lieu",
  "emplacement",
  "etablissement",
  "universite",
  "centre",
  "organisme",
  "prestataire",
  "fournisseur",
  "grossiste",
  "bailleur",
  "compagnie",
  "hotel",
  "destination",
  "consulat",
  "departement",
  "ministere",
  "classe_therapeutique",
  "categorie",
  "rubrique",
  "poste",
  "volet",
  "bloc",
  "service",
  "guichet",
  "chapitre",
  "procedure",
  "itineraire",
  "trajet",
  "bien",
  "logement",
  "immeuble",
  "fonction",
  "signataire_fonction",
  "mutuelle",
  "entite",
];

const MOTS_VALEUR_COURTE = [
  "ville",
  "commune",
  "localite",
  "quartier",
  "cellule",
  "pays",
  "zone",
  "telephone",
  "tel",
  "whatsapp",
  "date",
  "statut",
  "etat",
  "mode_",
  "sens",
  "type_",
  "session",
  "serie",
  "niveau",
  "salle",
  "amphi",
  "rayon",
  "creneau",
  "plaque",
  "immatriculation",
  "lot",
  "code",
  "ref",
  "reference",
  "numero",
  "num",
  "matricule",
  "civilite",
  "sexe",
  "genre",
  "pin",
  "identifiant",
  "kilometr",
  "surface",
  "superficie",
];

function contientUnDe(cle: string, mots: readonly string[]): boolean {
  return mots.some((mot) => cle.includes(mot));
}

/** Whole word of a lower-case label; accented letters count as boundaries. */
function libelleContientMot(libelle: string, mot: string): boolean {
  return new RegExp(`(?<![a-z0-9_])${mot}(?![a-z0-9_])`).test(libelle);
}

function largeur(profil: ProfilLargeur): LargeurChamp {
  return { profil, poidsBase: POIDS_PROFIL[profil] };
}

export function profilLargeurChamp(champ: DefinitionChamp): LargeurChamp {
  const cle = champ.cle.toLowerCase();
  const libelle = (champ.libelle || champ.cle).trim().toLowerCase();

  if (champ.type === "textarea" || contientUnDe(cle, MOTS_PLEINE_LARGEUR) || TEXTE_LONG.test(cle)) {
    return largeur("pleine_largeur");
  }
  if (CLES_COMPACTES.has(cle) || CLE_NOMBRE_DE.test(cle) || libelleContientMot(libelle, "age")) {
    return largeur("compact");
  }
  if (champ.type === "entier" && !contientUnDe(cle, MOTS_GRANDEUR)) return largeur("compact");
  if (["date", "montant", "calcule", "statut"].includes(champ.type)) return largeur("modere");
  if (CLE_IDENTIFIANT.test(cle)) return largeur("modere");
  if (champ.type === "select") {
    const optionLongue = (champ.options ?? []).some((o) => o.length > LONGUEUR_OPTION_GENEREUSE);
    return optionLongue || contientUnDe(cle, MOTS_LIEU) ? largeur("genereux") : largeur("modere");
  }
  if (contientUnDe(cle, MOTS_NOM) || libelleContientMot(libelle, "nom\\s+complet")) {
    return largeur("etendu");
  }
  if (contientUnDe(cle, MOTS_LIEU) || libelleContientMot(libelle, "adresse")) {
    return largeur("genereux");
  }
  const motCourtDansLibelle = ["ville", "commune", "localité", "téléphone"].some((mot) =>
    libelleContientMot(libelle, mot),
  );
  if (contientUnDe(cle, MOTS_VALEUR_COURTE) || motCourtDansLibelle) return largeur("modere");
  if (champ.court) return largeur("modere");
  return largeur("genereux");
}
