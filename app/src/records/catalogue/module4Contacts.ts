// Module 4: book of clients, crew and suppliers.
import { autoNumero, compteStatut, compteTotal } from "./regles";
import type { DefinitionModule } from "./types";

export const MODULE_CONTACTS: DefinitionModule = {
  id: "module4",
  nom: "Carnet clients, propriétaires, manœuvres et drogueries",
  nomCourt: "Clients & Équipe",
  icone: "document",
  table: "clients_equipe",
  objetCentral: "Client / Manœuvre",
  champs: [
    {
      cle: "code_contact",
      libelle: "Code fiche",
      type: "texte",
      obligatoire: true,
      court: true,
      auto: autoNumero("CLI"),
    },
    { cle: "nom_complet", libelle: "Nom / Raison sociale", type: "texte", obligatoire: true },
    {
      cle: "categorie_contact",
      libelle: "Rôle",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Client particulier / Villa",
        "Syndic / Gérant d'immeuble ou commerce",
        "Manœuvre / Aide-peintre équipe",
        "Chef chantier / Maçon / Architecte",
        "Droguerie & Grossiste peinture",
      ],
    },
    {
      cle: "telephone",
      libelle: "Téléphone / WhatsApp",
      type: "texte",
      obligatoire: true,
      court: true,
    },
    {
      cle: "quartier_specialite",
      libelle: "Quartier / Spécialité",
      type: "texte",
      obligatoire: true,
      court: true,
    },
    { cle: "conditions_info", libelle: "Tarif jour / Conditions", type: "texte", court: true },
    {
      cle: "statut",
      libelle: "Statut",
      type: "statut",
      obligatoire: true,
      court: true,
      options: ["Client fidèle", "Manœuvre actif", "Partenaire chantier", "Fournisseur vérifié"],
    },
    {
      cle: "observations",
      libelle: "Teintes préférées, compétence & historique",
      type: "textarea",
    },
  ],
  colonnes: [
    "code_contact",
    "nom_complet",
    "categorie_contact",
    "telephone",
    "quartier_specialite",
    "statut",
  ],
  triDefaut: { colonne: "nom_complet", sens: "asc" },
  indicateurs: [
    compteStatut("Clients & Équipe (Client fidèle)", "Client fidèle"),
    compteTotal("Total clients & équipe"),
  ],
  documents: [
    {
      id: "carnet-clients-equipe-peinture-a4",
      nom: "Carnet officiel des clients, équipe de manœuvres et drogueries A4",
      format: "A4",
      signable: true,
    },
  ],
  // Names and telephone numbers of people are fictitious (555 numbers).
  exemples: [
    {
      code_contact: "CLI-PNT-001",
      nom_complet: "Mme Solange Bakékolo-Mizèle (Propriétaire villa)",
      categorie_contact: "Client particulier / Villa",
      telephone: "+242 06 555 01 23",
      quartier_specialite: "Bacongo — Secteur Marché Total",
      conditions_info: "Avance 55 % démarrage, solde réception",
      statut: "Client fidèle",
      observations:
        "Très satisfait de la propreté des finitions ; envisage la clôture extérieure le mois prochain.",
    },
    {
      code_contact: "CLI-PNT-002",
      nom_complet: "Roch Mavoungou-Tsiba (Chef d'équipe manœuvres)",
      categorie_contact: "Manœuvre / Aide-peintre équipe",
      telephone: "+242 05 555 04 56",
      quartier_specialite: "Enduit général, ponçage & façade",
      conditions_info: "7 500 FCFA / jour travaillé",
      statut: "Manœuvre actif",
      observations:
        "Rapide au couteau d'enduit et rigoureux sur la protection des carrelages et plinthes.",
    },
    {
      code_contact: "CLI-PNT-003",
      nom_complet: "Comptoir Couleurs & Revêtements Pro (Droguerie)",
      categorie_contact: "Droguerie & Grossiste peinture",
      telephone: "+242 06 555 07 89",
      quartier_specialite: "Seaux 30 kg, teintes sur mesure & enduits",
      conditions_info: "Remise pro 8 % + livraison chantier",
      statut: "Fournisseur vérifié",
      observations:
        "Machine à teinter calibrée avec sauvegarde du code couleur client pour retouches ultérieures.",
    },
  ],
};
