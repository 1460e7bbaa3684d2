// The expected presentation of every field of the five modules, and of their
// compact list columns, for the default currency "FCFA".
import { describe, expect, it } from "vitest";
import { CatalogueModules } from "../../records/catalogue";
import { agencerFormulaire, colonnesListeCompacte, colonnesMobiles, presentationChamp } from ".";

type Ligne = [string, string, string, string, string, number, number, number, "half" | "full"];

const R = (c: string) => `Renseigner : ${c}`;
const OPTION = "Choisir une option";
const CHIFFRES = "Chiffres uniquement (espaces auto)";
const CALCUL = "Calcul automatique en temps réel";
const NOTES = "Notes facultatives";

// module, key, form label, hint, profile, weight, row (from 1), %, phone
const ATTENDU: Ligne[] = [
  [
    "module1",
    "numero_chantier",
    "N° devis / chantier",
    R("n° devis / chantier"),
    "modere",
    20,
    1,
    20,
    "full",
  ],
  [
    "module1",
    "date_devis",
    "Date devis / début",
    R("date devis / début"),
    "modere",
    20,
    1,
    20,
    "full",
  ],
  [
    "module1",
    "date_fin_prevue",
    "Date livraison prévue",
    R("date livraison prévue"),
    "modere",
    20,
    1,
    20,
    "full",
  ],
  [
    "module1",
    "nom_client",
    "Client / Propriétaire",
    R("client / propriétaire"),
    "etendu",
    40,
    1,
    40,
    "full",
  ],
  ["module1", "type_travaux", "Type de chantier", OPTION, "genereux", 30, 2, 34, "full"],
  ["module1", "finition_peinture", "Système & Finition", OPTION, "genereux", 30, 2, 33, "full"],
  ["module1", "quantite", "Surface", "M²", "compact", 10, 2, 11, "full"],
  ["module1", "prix_unitaire", "Prix au m² (FCFA)", CHIFFRES, "modere", 20, 2, 22, "full"],
  ["module1", "montant_total", "Total chantier (FCFA)", CALCUL, "modere", 20, 3, 34, "full"],
  ["module1", "montant_verse", "Avance reçue (FCFA)", CHIFFRES, "modere", 20, 3, 33, "full"],
  ["module1", "reste_a_payer", "Solde à percevoir (FCFA)", CALCUL, "modere", 20, 3, 33, "full"],
  ["module1", "mode_paiement", "Paiement", OPTION, "modere", 20, 4, 50, "full"],
  ["module1", "statut", "Avancement chantier", OPTION, "modere", 20, 4, 50, "full"],
  ["module1", "observations", "Teintes nuancier", NOTES, "pleine_largeur", 100, 5, 100, "full"],
  ["module2", "code_prestation", "Code barème", R("code barème"), "modere", 20, 1, 22, "full"],
  [
    "module2",
    "designation",
    "Prestation / Finition",
    R("prestation / finition"),
    "etendu",
    40,
    1,
    45,
    "full",
  ],
  ["module2", "categorie", "Catégorie", OPTION, "genereux", 30, 1, 33, "full"],
  ["module2", "cout_revient", "Coût peinture (FCFA)", CHIFFRES, "modere", 20, 2, 34, "full"],
  ["module2", "prix_unitaire", "Tarif client / m² (FCFA)", CHIFFRES, "modere", 20, 2, 33, "full"],
  ["module2", "marge_unitaire", "Marge nette / m²", CALCUL, "modere", 20, 2, 33, "half"],
  ["module2", "rendement_m2_jour", "Cadence", "M² / jour", "compact", 10, 3, 33, "half"],
  ["module2", "statut", "Statut barème", OPTION, "modere", 20, 3, 67, "full"],
  ["module2", "observations", "Couches", NOTES, "pleine_largeur", 100, 4, 100, "full"],
  ["module3", "code_produit", "Code produit", R("code produit"), "modere", 20, 1, 20, "full"],
  [
    "module3",
    "designation",
    "Peinture / Enduit /",
    R("peinture / enduit /"),
    "etendu",
    40,
    1,
    40,
    "full",
  ],
  ["module3", "categorie", "Famille", OPTION, "genereux", 30, 1, 30, "full"],
  [
    "module3",
    "stock_actuel",
    "Quantité / Seaux /",
    R("quantité / seaux /"),
    "compact",
    10,
    1,
    10,
    "full",
  ],
  ["module3", "seuil_alerte", "Seuil alerte", R("seuil alerte"), "compact", 10, 2, 14, "full"],
  ["module3", "prix_unitaire", "Prix achat unitaire (FCFA)", CHIFFRES, "modere", 20, 2, 29, "full"],
  ["module3", "valeur_stock", "Valeur stock", CALCUL, "modere", 20, 2, 29, "half"],
  ["module3", "statut", "Disponibilité", OPTION, "modere", 20, 2, 28, "half"],
  ["module3", "observations", "Teinte", NOTES, "pleine_largeur", 100, 3, 100, "full"],
  ["module4", "code_contact", "Code fiche", R("code fiche"), "modere", 20, 1, 22, "full"],
  [
    "module4",
    "nom_complet",
    "Nom / Raison sociale",
    R("nom / raison sociale"),
    "etendu",
    40,
    1,
    45,
    "full",
  ],
  ["module4", "categorie_contact", "Rôle", OPTION, "genereux", 30, 1, 33, "full"],
  [
    "module4",
    "telephone",
    "Téléphone / WhatsApp",
    R("téléphone / whatsapp"),
    "modere",
    20,
    2,
    25,
    "full",
  ],
  [
    "module4",
    "quartier_specialite",
    "Quartier / Spécialité",
    R("quartier / spécialité"),
    "modere",
    20,
    2,
    25,
    "full",
  ],
  ["module4", "conditions_info", "Tarif jour /", R("tarif jour /"), "modere", 20, 2, 25, "half"],
  ["module4", "statut", "Statut", OPTION, "modere", 20, 2, 25, "half"],
  ["module4", "observations", "Teintes préférées", NOTES, "pleine_largeur", 100, 3, 100, "full"],
  ["module5", "numero_piece", "N° pièce caisse", R("n° pièce caisse"), "modere", 20, 1, 29, "half"],
  ["module5", "date_operation", "Date opération", R("date opération"), "modere", 20, 1, 28, "half"],
  ["module5", "type_operation", "Type opération", OPTION, "genereux", 30, 1, 43, "full"],
  [
    "module5",
    "libelle_operation",
    "Motif & chantier",
    R("motif & chantier"),
    "etendu",
    40,
    2,
    50,
    "full",
  ],
  ["module5", "mode_paiement", "Mode paiement", OPTION, "modere", 20, 2, 25, "full"],
  ["module5", "montant_entree", "Entrée caisse (FCFA)", CHIFFRES, "modere", 20, 2, 25, "full"],
  ["module5", "montant_sortie", "Sortie / Dépense (FCFA)", CHIFFRES, "modere", 20, 3, 50, "full"],
  ["module5", "statut", "Validation", OPTION, "modere", 20, 3, 50, "full"],
  ["module5", "observations", "Réf. reçu / chantier", NOTES, "pleine_largeur", 100, 4, 100, "full"],
];

// key, short header, amount, alignment
const COLONNES_COMPACTES: Record<string, [string, string, boolean, string][]> = {
  module1: [
    ["numero_chantier", "Réf.", false, "left"],
    ["date_devis", "Date", false, "center"],
    ["montant_total", "Total", true, "right"],
  ],
  module2: [
    ["code_prestation", "Code barème", false, "left"],
    ["designation", "Prestation", false, "left"],
    ["cout_revient", "Coût", true, "right"],
  ],
  module3: [
    ["code_produit", "Code produit", false, "left"],
    ["designation", "Peinture", false, "left"],
    ["prix_unitaire", "Prix", true, "right"],
  ],
  module4: [
    ["code_contact", "Code fiche", false, "left"],
    ["nom_complet", "Nom / Raison", false, "left"],
    ["statut", "Statut", false, "center"],
  ],
  module5: [
    ["numero_piece", "Réf.", false, "left"],
    ["date_operation", "Date", false, "center"],
    ["montant_entree", "Entrée caisse", true, "right"],
  ],
};

describe("layout of the catalogue", () => {
  it("covers every field of every module, in form order", () => {
    const champsCatalogue = CatalogueModules.flatMap((m) =>
      m.champs.map((c) => `${m.id}.${c.cle}`),
    );
    expect(ATTENDU.map(([m, cle]) => `${m}.${cle}`)).toEqual(champsCatalogue);
  });

  it.each(ATTENDU)("%s %s", (moduleId, cle, label, hint, profil, poids, ligne, pct, telephone) => {
    const module = CatalogueModules.find((m) => m.id === moduleId)!;
    const champ = module.champs.find((c) => c.cle === cle)!;
    const presentation = presentationChamp(champ, "FCFA");
    const placement = agencerFormulaire(module.champs)[cle];
    expect({
      label: presentation.label,
      hint: presentation.hint,
      tooltip: presentation.tooltip,
      profil: placement.profil,
      poids: placement.poidsBase,
      ligne: placement.ligneIndex + 1,
      pct: placement.pourcentage,
      telephone: colonnesMobiles(module.champs, "FCFA")[cle],
    }).toEqual({
      label,
      hint,
      tooltip: `${champ.libelle.trim()} — ${hint}`,
      profil,
      poids,
      ligne,
      pct,
      telephone,
    });
  });

  it.each(Object.entries(COLONNES_COMPACTES))("compact columns of %s", (moduleId, attendu) => {
    const module = CatalogueModules.find((m) => m.id === moduleId)!;
    const colonnes = colonnesListeCompacte(module);
    expect(colonnes.map((c) => [c.cle, c.libelleCourt, c.estMontant, c.align])).toEqual(attendu);
  });
});
