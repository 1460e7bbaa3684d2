import { describe, expect, it } from "vitest";
import type { DefinitionChamp, DefinitionModule } from "../../records/catalogue";
import {
  agencerFormulaire,
  colonnesListeCompacte,
  colonnesMobiles,
  largeurEstimeeEm,
  libelleColonneCompacte,
  presentationChamp,
  profilLargeurChamp,
  repartirPourcentages,
} from ".";

const champ = (
  cle: string,
  libelle: string,
  type: DefinitionChamp["type"],
  extra: Partial<DefinitionChamp> = {},
) => ({ cle, libelle, type, ...extra }) as DefinitionChamp;

describe("repartirPourcentages", () => {
  it.each([
    [[], []],
    [[30], [100]],
    [
      [30, 30, 10, 20],
      [34, 33, 11, 22],
    ],
    [
      [10, 20],
      [33, 67],
    ],
    [
      [20, 20, 20],
      [34, 33, 33],
    ],
    [
      [20, 20, 30],
      [29, 28, 43],
    ],
    [
      [10, 20, 20, 20],
      [14, 29, 29, 28],
    ],
    [
      [20, 40, 30, 10],
      [20, 40, 30, 10],
    ],
    [
      [0, 0, 0],
      [34, 33, 33],
    ],
    [
      [1, 1, 97],
      [10, 10, 80],
    ],
    [
      [1, 1, 1, 96],
      [10, 10, 10, 70],
    ],
    [
      [20, 20, 60, 35],
      [15, 15, 44, 26],
    ],
  ])("%j → %j", (poids, attendu) => {
    const resultat = repartirPourcentages(poids);
    expect(resultat).toEqual(attendu);
    if (poids.length > 0) expect(resultat.reduce((t, v) => t + v, 0)).toBe(100);
  });
});

describe("presentationChamp", () => {
  it.each([
    // label, amount suffix and hint from the parenthesised note
    [
      champ("montant_du", "Montant du loyer (FCFA)", "montant"),
      "CDF",
      "Loyer (CDF)",
      "Chiffres uniquement (espaces auto)",
    ],
    [
      champ("solde_client", "Solde client", "calcule"),
      "CDF",
      "Solde client (CDF)",
      "Calcul automatique en temps réel",
    ],
    [
      champ("marge_moyenne", "Marge totale (FCFA)", "calcule"),
      "FCFA",
      "Marge totale",
      "Calcul automatique en temps réel",
    ],
    [
      champ("marge", "Marge en F  CFA", "calcule"),
      "XAF",
      "Marge en F CFA (XAF)",
      "Calcul automatique en temps réel",
    ],
    [
      champ("valeur_stock", "Valeur stock", "calcule"),
      "CDF",
      "Valeur stock",
      "Calcul automatique en temps réel",
    ],
    [champ("prix", "Prix", "montant"), "", "Prix", "Chiffres uniquement (espaces auto)"],
    [champ("cle_seule", "", "texte"), "FCFA", "Cle_seule", "Renseigner : cle_seule"],
    [
      champ("numero", "Numéro de la facture (auto)", "texte"),
      "FCFA",
      "N° facture",
      "Renseigner : n° facture",
    ],
    [
      champ("ref", "Référence du dossier", "texte"),
      "FCFA",
      "Réf. dossier",
      "Renseigner : réf. dossier",
    ],
    [
      champ("fin", "Date d'expiration de l'assurance", "date"),
      "FCFA",
      "Fin assurance",
      "Renseigner : fin assurance",
    ],
    [
      champ("reste", "Montant restant a payer", "calcule"),
      "FCFA",
      "Reste à payer (FCFA)",
      "Calcul automatique en temps réel",
    ],
    [
      champ("nb", "Nombre total de couches calculé", "entier"),
      "FCFA",
      "Nb couches",
      "Renseigner : nb couches",
    ],
    [champ("q", "Quantité totale livrée (en sacs)", "entier"), "FCFA", "Qté livrée", "En sacs"],
    [
      champ("o", "Observations : état des murs et plafonds", "texte"),
      "FCFA",
      "Observations",
      "Renseigner : observations",
    ],
    [
      champ("l", "Localisation précise des travaux de la", "texte"),
      "FCFA",
      "Localisation précise",
      "Renseigner : localisation précise",
    ],
    [
      champ("e", "Extraordinairementlongmot suite", "texte"),
      "FCFA",
      "Extraordinairementlongmot",
      "Renseigner : extraordinairementlongmot",
    ],
  ])("%o with currency %j", (c, devise, label, hint) => {
    const p = presentationChamp(c, devise);
    expect([p.label, p.hint]).toEqual([label, hint]);
  });

  it.each([
    [champ("prix", "Prix", "montant"), "Ex. 25 000"],
    [champ("nb", "Nombre", "entier"), "Ex. 1"],
    [champ("whatsapp_client", "WhatsApp", "texte"), "Ex. +242 06 612 34 56"],
    [champ("notes", "Notes", "textarea"), "Précisions ou notes (facultatif)"],
    [champ("ville", "Ville du chantier", "texte"), "Saisir ville du chantier"],
  ])("placeholder of %o", (c, attendu) => {
    expect(presentationChamp(c).placeholder).toBe(attendu);
  });

  it("allows half width only to short kinds of field whose label fits 8.6 em", () => {
    const demi = (c: DefinitionChamp) => presentationChamp(c).compatibleDemiColonne;
    expect(demi(champ("d", "Date", "date", { obligatoire: true }))).toBe(true);
    expect(demi(champ("d", "Date prévue réception travaux", "date"))).toBe(false);
    expect(demi(champ("t", "Code", "texte"))).toBe(false);
    expect(demi(champ("t", "Code", "texte", { court: true }))).toBe(true);
    expect(demi(champ("s", "Mode", "select", { options: ["Espèces", "Virement bancaire"] }))).toBe(
      true,
    );
    expect(demi(champ("s", "Mode", "select", { options: ["Un libellé de plus de vingt"] }))).toBe(
      false,
    );
    expect(demi(champ("n", "Note", "textarea"))).toBe(false);
  });
});

describe("largeurEstimeeEm", () => {
  it.each([
    ["", 0],
    ["MW@#%", 4.6],
    ["IÉZ", 2.04],
    ["mw", 1.56],
    ["il1 .", 1.6],
    ["frtj-/", 2.52],
    ["aé²", 1.68],
    ["Statut *", 3.94],
  ])("%j → %d", (texte, attendu) => {
    expect(largeurEstimeeEm(texte)).toBe(attendu);
  });
});

describe("profilLargeurChamp", () => {
  it.each([
    [champ("commentaire_chef", "Avis", "texte"), "pleine_largeur"],
    [champ("description_longue", "Description", "texte"), "pleine_largeur"],
    [champ("nb_couches", "Couches", "texte"), "compact"],
    [champ("tranche", "Tranche d'age", "select"), "compact"],
    [champ("surface_murs", "Surface", "entier"), "modere"],
    [champ("annee_pose", "Année", "entier"), "genereux"],
    [champ("reference_lot", "Lot", "texte"), "modere"],
    [champ("zone", "Zone", "select", { options: ["Nord", "Sud"] }), "modere"],
    [champ("lieu_livraison", "Lieu", "select", { options: ["Dépôt"] }), "genereux"],
    [champ("contact", "Nom complet du gérant", "texte"), "etendu"],
    [champ("depot", "Adresse du dépôt", "texte"), "genereux"],
    [champ("precision", "Localité", "texte"), "modere"],
    [champ("precision", "Précision", "texte"), "genereux"],
    [champ("precision", "Précision", "texte", { court: true }), "modere"],
  ])("%o → %s", (c, profil) => {
    expect(profilLargeurChamp(c).profil).toBe(profil);
  });
});

describe("agencerFormulaire and colonnesMobiles", () => {
  it("moves a lone narrow field up into the row above when it stays within 115", () => {
    const placement = agencerFormulaire([
      champ("nom_client", "Client", "texte"),
      champ("lieu", "Lieu", "texte"),
      champ("date_x", "Date", "date"),
      champ("prix", "Prix", "montant"),
      champ("remarque", "Remarque", "textarea"),
    ]);
    expect(
      Object.values(placement).map((p) => [p.cle, p.poidsBase, p.ligneIndex, p.pourcentage]),
    ).toEqual([
      ["nom_client", 40, 0, 37],
      ["lieu", 30, 0, 27],
      ["date_x", 20, 0, 18],
      ["prix", 20, 0, 18],
      ["remarque", 100, 1, 100],
    ]);
  });

  it("leaves a lone field alone after a full-width row", () => {
    const placement = agencerFormulaire([
      champ("remarque", "Remarque", "textarea"),
      champ("date_x", "Date", "date"),
    ]);
    expect([
      placement.remarque.ligneIndex,
      placement.date_x.ligneIndex,
      placement.date_x.pourcentage,
    ]).toEqual([0, 1, 100]);
  });

  it("pairs half-width fields two by two; an unpaired one takes the full width", () => {
    const champs = [
      champ("a", "A", "date"),
      champ("b", "B", "date"),
      champ("c", "C", "date"),
      champ("t", "Texte long", "textarea"),
      champ("d", "D", "montant"),
    ];
    expect(colonnesMobiles(champs)).toEqual({
      a: "half",
      b: "half",
      c: "full",
      t: "full",
      d: "full",
    });
  });
});

describe("libelleColonneCompacte", () => {
  it.each([
    ["Immatriculation du véhicule", "Véhicule"],
    ["Numero de facture", "Réf."],
    ["Réf. N° pièce", "Réf."],
    ["Categorie (type)", "Cat."],
    ["Nom du conducteur", "Conducteur"],
    ["Date de paiement", "Date"],
    ["Montant réellement versé", "Versé"],
    ["Montant attendu ce mois", "Attendu"],
    ["Reste a verser au fournisseur", "Arriéré"],
    ["Cumul des arriérés", "Arriéré"],
    ["Solde dû", "Solde"],
    ["Cout total du chantier", "Coût"],
    ["Montant encaissé", "Montant"],
    ["Prix de vente", "Prix"],
    ["Entrée caisse", "Entrée caisse"],
    ["Avance (FCFA) reçue", "Avance reçue"],
    ["Quartier de résidence", "Quartier"],
    ["Nom / Raison sociale", "Nom / Raison"],
  ])("%j → %j", (libelle, attendu) => {
    expect(libelleColonneCompacte(champ("x", libelle, "texte"))).toBe(attendu);
  });
});

describe("colonnesListeCompacte", () => {
  const module = (champs: DefinitionChamp[], colonnes: string[]) =>
    ({ id: "m", champs, colonnes }) as unknown as DefinitionModule;
  const ref = champ("ref", "Code", "texte");
  const nom = champ("nom", "Nom", "texte");
  const total = champ("montant_total", "Total", "calcule");
  const etat = champ("statut", "Statut", "statut");

  it.each([
    [
      "status and amount share the room with the first column",
      [ref, nom, total, etat],
      ["ref", "nom", "montant_total", "statut"],
      ["ref", "montant_total", "statut"],
    ],
    [
      "an amount fits when room is left",
      [ref, total],
      ["ref", "montant_total"],
      ["ref", "montant_total"],
    ],
    ["no columns: the first three fields", [ref, nom, etat, total], [], ["ref", "nom", "statut"]],
    [
      "a computed average is not an amount",
      [ref, nom, champ("montant_moyenne", "Moyenne", "calcule"), champ("x", "X", "texte")],
      ["ref", "nom", "montant_moyenne", "x"],
      ["ref", "nom", "montant_moyenne"],
    ],
  ])("%s", (_cas, champs, colonnes, attendu) => {
    expect(colonnesListeCompacte(module(champs, colonnes)).map((c) => c.cle)).toEqual(attendu);
  });
});
