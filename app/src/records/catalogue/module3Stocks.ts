// Module 3: stock of paint, fillers and tools. `seuil_alerte` is stored and shown
// only; the status is chosen by the user, no rule compares it with the stock.
import { autoNumero, compteStatut, compteTotal, lireNombre, sommeHorsAnnulees } from "./regles";
import type { DefinitionModule } from "./types";

export const MODULE_STOCKS: DefinitionModule = {
  id: "module3",
  nom: "Stocks seaux peinture, enduits, rouleaux et bâches",
  nomCourt: "Stocks Peinture",
  icone: "inventaire",
  table: "stocks_peintures",
  objetCentral: "Fourniture peinture",
  champs: [
    {
      cle: "code_produit",
      libelle: "Code produit",
      type: "texte",
      obligatoire: true,
      court: true,
      auto: autoNumero("PRD"),
    },
    {
      cle: "designation",
      libelle: "Peinture / Enduit / Outillage",
      type: "texte",
      obligatoire: true,
    },
    {
      cle: "categorie",
      libelle: "Famille",
      type: "select",
      obligatoire: true,
      court: true,
      options: [
        "Peintures acryliques & satinées (Seaux 20-30 kg)",
        "Peintures façades & imperméabilisants",
        "Enduits, colles, plâtre & sous-couches",
        "Glycéro, antirouilles, vernis & diluants",
        "Rouleaux, pinceaux, rubans, bâches & abrasifs",
      ],
    },
    {
      cle: "stock_actuel",
      libelle: "Quantité / Seaux / Sacs",
      type: "entier",
      obligatoire: true,
      court: true,
    },
    {
      cle: "seuil_alerte",
      libelle: "Seuil alerte",
      type: "entier",
      obligatoire: true,
      court: true,
    },
    {
      cle: "prix_unitaire",
      libelle: "Prix achat unitaire",
      type: "montant",
      obligatoire: true,
      court: true,
      parUnite: true,
    },
    {
      cle: "valeur_stock",
      libelle: "Valeur stock",
      type: "calcule",
      court: true,
      calcule: (v) => Math.max(0, lireNombre(v.stock_actuel) * lireNombre(v.prix_unitaire)),
    },
    {
      cle: "statut",
      libelle: "Disponibilité",
      type: "statut",
      obligatoire: true,
      court: true,
      options: ["Disponible", "Stock bas à racheter", "Rupture", "Affecté chantier"],
    },
    { cle: "observations", libelle: "Teinte, rendement m²/seau & droguerie", type: "textarea" },
  ],
  colonnes: [
    "code_produit",
    "designation",
    "categorie",
    "stock_actuel",
    "prix_unitaire",
    "valeur_stock",
  ],
  triDefaut: { colonne: "designation", sens: "asc" },
  indicateurs: [
    sommeHorsAnnulees("Valeur totale du stock", "valeur_stock", true),
    compteStatut("Stocks Peinture (Disponible)", "Disponible"),
    compteTotal("Total stocks peinture"),
  ],
  documents: [
    {
      id: "inventaire-peintures-fournitures-a4",
      nom: "Inventaire officiel des peintures, enduits et outillage chantier A4",
      format: "A4",
      signable: true,
    },
  ],
  exemples: [
    {
      code_produit: "STK-PNT-001",
      designation: "Seau Peinture Acrylique Satinée Lessivable Blanc Pur (30 kg)",
      categorie: "Peintures acryliques & satinées (Seaux 20-30 kg)",
      stock_actuel: 9,
      seuil_alerte: 4,
      prix_unitaire: 32000,
      statut: "Disponible",
      observations: "Rendement moyen 120 m² par seau en 2 couches sur mur enduit et imprimé.",
    },
    {
      code_produit: "STK-PNT-002",
      designation: "Sacs Enduit de Lissage Fin Intérieur & Extérieur (25 kg)",
      categorie: "Enduits, colles, plâtre & sous-couches",
      stock_actuel: 4,
      seuil_alerte: 6,
      prix_unitaire: 9500,
      statut: "Stock bas à racheter",
      observations:
        "Racheter 10 sacs d'enduit + 12 rouleaux de ruban de masquage 50 mm pour l'immeuble Horizon.",
    },
    {
      code_produit: "STK-PNT-003",
      designation: "Seau Peinture Façade Pliolite Siloxane Anti-Pluie (25 kg)",
      categorie: "Peintures façades & imperméabilisants",
      stock_actuel: 6,
      seuil_alerte: 3,
      prix_unitaire: 48000,
      statut: "Affecté chantier",
      observations:
        "Teinte Ocre Sable préparée à la machine à teinter pour le ravalement PNT-CH-002.",
    },
  ],
};
