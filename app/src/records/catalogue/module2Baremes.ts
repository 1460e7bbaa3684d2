// Module 2: price scales per square metre and margins.
import { autoNumero, compteStatut, compteTotal, lireNombre, sommeHorsAnnulees } from "./regles";
import type { DefinitionModule } from "./types";

export const MODULE_BAREMES: DefinitionModule = {
  id: "module2",
  nom: "Barèmes prix au m², finitions et marges chantier",
  nomCourt: "Barèmes & Marges",
  icone: "inventaire",
  table: "baremes_peinture",
  objetCentral: "Prestation peinture",
  champs: [
    {
      cle: "code_prestation",
      libelle: "Code barème",
      type: "texte",
      obligatoire: true,
      court: true,
      auto: autoNumero("BAR"),
    },
    {
      cle: "designation",
      libelle: "Prestation / Finition peinture",
      type: "texte",
      obligatoire: true,
    },
    {
      cle: "categorie",
      libelle: "Catégorie",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Peinture intérieure murs & plafonds",
        "Ravalement façade extérieure",
        "Enduit général, grattage & ponçage",
        "Peinture décorative & effets spéciaux",
        "Boiseries, ferronneries & vernis",
      ],
    },
    {
      cle: "cout_revient",
      libelle: "Coût peinture, enduit & manœuvres / m²",
      type: "montant",
      obligatoire: true,
      court: true,
      parUnite: true,
    },
    {
      cle: "prix_unitaire",
      libelle: "Tarif client / m²",
      type: "montant",
      obligatoire: true,
      court: true,
      parUnite: true,
    },
    {
      cle: "marge_unitaire",
      libelle: "Marge nette / m²",
      type: "calcule",
      court: true,
      parUnite: true,
      calcule: (v) => Math.max(0, lireNombre(v.prix_unitaire) - lireNombre(v.cout_revient)),
    },
    {
      cle: "rendement_m2_jour",
      libelle: "Cadence (m² / jour)",
      type: "entier",
      obligatoire: true,
      court: true,
      parUnite: true,
    },
    {
      cle: "statut",
      libelle: "Statut barème",
      type: "statut",
      obligatoire: true,
      court: true,
      options: ["Tarif standard", "Actif", "Sur mesure / Déco", "Archivé"],
    },
    {
      cle: "observations",
      libelle: "Couches, sous-couche & consommations incluses",
      type: "textarea",
    },
  ],
  colonnes: [
    "code_prestation",
    "designation",
    "categorie",
    "cout_revient",
    "prix_unitaire",
    "marge_unitaire",
  ],
  triDefaut: { colonne: "code_prestation", sens: "asc" },
  indicateurs: [
    sommeHorsAnnulees("Total coût peinture, enduit & manœuvres / m²", "cout_revient", true),
    compteStatut("Barèmes & Marges (Tarif standard)", "Tarif standard"),
    compteTotal("Total barèmes & marges"),
  ],
  documents: [
    {
      id: "baremes-tarifs-peinture-a4",
      nom: "Barème officiel des tarifs au m² et finitions peinture bâtiment A4",
      format: "A4",
      signable: true,
    },
  ],
  exemples: [
    {
      code_prestation: "BAR-PNT-001",
      designation: "Peinture Intérieure Satinée Lessivable (Enduit + Fixateur + 2 Couches / m²)",
      categorie: "Peinture intérieure murs & plafonds",
      cout_revient: 1250,
      prix_unitaire: 2200,
      rendement_m2_jour: 65,
      statut: "Tarif standard",
      observations:
        "Inclut protection sols par bâches, rebouchage, ponçage soigné et 2 couches croisées.",
    },
    {
      code_prestation: "BAR-PNT-002",
      designation: "Ravalement Façade Extérieure Pliolite / Siloxane Anti-Pluie (m²)",
      categorie: "Ravalement façade extérieure",
      cout_revient: 1650,
      prix_unitaire: 2800,
      rendement_m2_jour: 55,
      statut: "Tarif standard",
      observations:
        "Haute tenue UV et pluies tropicales, traitement anti-mousse et fissures compris.",
    },
    {
      code_prestation: "BAR-PNT-003",
      designation: "Peinture Décorative Stucco / Effet Sablé Salon & Accueil (m²)",
      categorie: "Peinture décorative & effets spéciaux",
      cout_revient: 2900,
      prix_unitaire: 5200,
      rendement_m2_jour: 25,
      statut: "Sur mesure / Déco",
      observations:
        "Application à la spatule inox en 2 passes croisées avec cire protectrice nacrée.",
    },
  ],
};
