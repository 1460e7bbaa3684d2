// Module 5: cash book. An entry and an expense are separate fields of one record;
// both are required and 0 is a valid value.
import {
  autoDateDuJour,
  autoNumero,
  compteStatut,
  compteTotal,
  OPTIONS_MODE_PAIEMENT,
  sommeHorsAnnulees,
} from "./regles";
import type { DefinitionModule } from "./types";

export const MODULE_CAISSE: DefinitionModule = {
  id: "module5",
  nom: "Caisse chantiers, achats seaux, paie manœuvres et bénéfice",
  nomCourt: "Caisse & Résultat",
  icone: "banque",
  table: "caisse_peinture",
  objetCentral: "Opération caisse",
  champs: [
    {
      cle: "numero_piece",
      libelle: "N° pièce caisse",
      type: "texte",
      obligatoire: true,
      court: true,
      auto: autoNumero("CAI"),
    },
    {
      cle: "date_operation",
      libelle: "Date opération",
      type: "date",
      obligatoire: true,
      court: true,
      auto: autoDateDuJour,
    },
    {
      cle: "type_operation",
      libelle: "Type opération",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Avance / Solde chantier villa ou immeuble",
        "Retouche ou petit chantier boutique",
        "Achat seaux peinture, enduits & colorants",
        "Achat rouleaux, pinceaux, échafaudage & bâches",
        "Paie journalière équipe manœuvres",
        "Transport matériel, carburant & divers",
      ],
    },
    { cle: "libelle_operation", libelle: "Motif & chantier", type: "texte", obligatoire: true },
    {
      cle: "mode_paiement",
      libelle: "Mode paiement",
      type: "select",
      obligatoire: true,
      court: true,
      options: OPTIONS_MODE_PAIEMENT,
    },
    {
      cle: "montant_entree",
      libelle: "Entrée caisse",
      type: "montant",
      obligatoire: true,
      court: true,
    },
    {
      cle: "montant_sortie",
      libelle: "Sortie / Dépense",
      type: "montant",
      obligatoire: true,
      court: true,
    },
    {
      cle: "statut",
      libelle: "Validation",
      type: "statut",
      obligatoire: true,
      court: true,
      options: ["Validé", "À pointer", "Justificatif en attente"],
    },
    { cle: "observations", libelle: "Référence reçu / chantier", type: "textarea" },
  ],
  colonnes: [
    "numero_piece",
    "date_operation",
    "type_operation",
    "libelle_operation",
    "mode_paiement",
    "montant_entree",
  ],
  triDefaut: { colonne: "date_operation", sens: "desc" },
  // No key figure sums `montant_sortie`.
  indicateurs: [
    sommeHorsAnnulees("Total entrée caisse", "montant_entree", true),
    compteStatut("Caisse & Résultat (Validé)", "Validé"),
    compteTotal("Total caisse & résultat"),
  ],
  documents: [
    {
      id: "journal-caisse-peinture-a4",
      nom: "Journal de caisse peinture bâtiment, achats fournitures et bénéfice net A4",
      format: "A4",
      signable: true,
    },
  ],
  // Names of people are fictitious; the lines match the job and crew examples.
  exemples: [
    {
      numero_piece: "CAI-PNT-301",
      date_operation: "29/11/2026",
      type_operation: "Avance / Solde chantier villa ou immeuble",
      libelle_operation:
        "Avance villa Bakékolo PNT-CH-001 (300 000) + solde Boutique Étoile PNT-CH-003 (275 000)",
      mode_paiement: "MTN Mobile Money",
      montant_entree: 575000,
      montant_sortie: 0,
      statut: "Validé",
      observations: "Encaissements rattachés aux chantiers PNT-CH-001 et PNT-CH-003.",
    },
    {
      numero_piece: "CAI-PNT-302",
      date_operation: "29/11/2026",
      type_operation: "Achat seaux peinture, enduits & colorants",
      libelle_operation: "Achat 6 seaux satinée 30 kg + 8 sacs enduit + bâches protection",
      mode_paiement: "Espèces",
      montant_entree: 0,
      montant_sortie: 258000,
      statut: "Validé",
      observations: "Facture Comptoir Couleurs & Revêtements Pro classée pour PNT-CH-001.",
    },
    {
      numero_piece: "CAI-PNT-303",
      date_operation: "28/11/2026",
      type_operation: "Paie journalière équipe manœuvres",
      libelle_operation:
        "Paie 5 jours : Roch Mavoungou 7 500/j, Firmin Ngoma 6 500/j, Jules Kimbembé 6 500/j",
      mode_paiement: "Espèces",
      montant_entree: 0,
      montant_sortie: 102500,
      statut: "Validé",
      observations: "Émargement complet de l'équipe sur les chantiers de la semaine.",
    },
  ],
};
