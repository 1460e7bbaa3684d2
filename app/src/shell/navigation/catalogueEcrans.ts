// The screens hosted by the root, with what each needs from the frame around it.

export type CleEcran =
  "accueil" | "module" | "parametres" | "equipe" | "journal" | "formation" | "aide" | "apropos";

export type RoleEcran = "racine" | "module_principal" | "secondaire";
export type BarreRequise = "superieure" | "inferieure" | "contextuelle";

export interface DescripteurEcran {
  ecran: CleEcran;
  role: RoleEcran;
  titreDefaut: string;
  afficherBarreContextuelle: boolean;
  afficherBarreInferieure: boolean;
  afficherBoutonAccueil: boolean;
  protectionSaisie: boolean;
  estSecondaire: boolean;
  pointsEntree: readonly string[];
  destinationsSortie: readonly string[];
  comportementRetour: string;
  comportementFermer: string;
  barresRequises: readonly BarreRequise[];
}

const BARRES_PRINCIPALES: readonly BarreRequise[] = ["superieure", "inferieure"];
const BARRES_SECONDAIRES: readonly BarreRequise[] = ["superieure", "contextuelle"];
const RETOUR_REEL = "Dépile l'historique réel";
const FERMER_SECONDAIRE = "Revient à l'écran précédent";
const ENTREES_MENUS = ["menu_modules", "menu_plus"];
const SORTIES_SECONDAIRES = ["precedent", "accueil"];

function ecranSecondaire(
  ecran: CleEcran,
  titreDefaut: string,
  pointsEntree: readonly string[],
  destinationsSortie: readonly string[] = SORTIES_SECONDAIRES,
  comportementRetour = RETOUR_REEL,
): DescripteurEcran {
  return {
    ecran,
    role: "secondaire",
    titreDefaut,
    afficherBarreContextuelle: true,
    afficherBarreInferieure: false,
    afficherBoutonAccueil: true,
    protectionSaisie: false,
    estSecondaire: true,
    pointsEntree,
    destinationsSortie,
    comportementRetour,
    comportementFermer: FERMER_SECONDAIRE,
    barresRequises: BARRES_SECONDAIRES,
  };
}

export const CatalogueEcrans: Readonly<Record<CleEcran, DescripteurEcran>> = {
  accueil: {
    ecran: "accueil",
    role: "racine",
    titreDefaut: "Tableau de bord",
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
    protectionSaisie: false,
    estSecondaire: false,
    pointsEntree: ["demarrage", "menu_modules", "menu_plus", "bouton_accueil"],
    destinationsSortie: [
      "module",
      "parametres",
      "equipe",
      "journal",
      "formation",
      "aide",
      "apropos",
    ],
    comportementRetour: "Aucun bouton Retour fictif à la racine",
    comportementFermer: "N/A (racine)",
    barresRequises: BARRES_PRINCIPALES,
  },
  module: {
    ecran: "module",
    role: "module_principal",
    titreDefaut: "Module métier",
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
    protectionSaisie: true,
    estSecondaire: false,
    pointsEntree: ["barre_inferieure", "menu_modules", "menu_plus", "accueil"],
    destinationsSortie: ["formulaire", "fiche", "apercu_pdf", "accueil", "precedent"],
    comportementRetour:
      "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: "Ferme la sous-vue active sans perte silencieuse",
    barresRequises: BARRES_PRINCIPALES,
  },
  parametres: ecranSecondaire(
    "parametres",
    "Paramètres",
    [...ENTREES_MENUS, "barre_superieure"],
    SORTIES_SECONDAIRES,
    "Dépile l'historique réel sans perte de contexte",
  ),
  equipe: ecranSecondaire("equipe", "Équipe & Wi-Fi local", ENTREES_MENUS),
  journal: ecranSecondaire("journal", "Journal d'audit SHA-256", ENTREES_MENUS),
  formation: ecranSecondaire(
    "formation",
    "Formation hors ligne",
    [...ENTREES_MENUS, "module"],
    [...SORTIES_SECONDAIRES, "apercu_pdf"],
  ),
  aide: ecranSecondaire("aide", "Aide interactive", [...ENTREES_MENUS, "accueil"]),
  apropos: ecranSecondaire("apropos", "À propos", ENTREES_MENUS),
};
