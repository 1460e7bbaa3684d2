import { afterEach, describe, expect, it } from "vitest";
import { trouverModule } from "../../records/catalogue";
import type { DefinitionModule } from "../../records/catalogue/types";
import { dateDuJour } from "../../commun/horloge";
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from "./brouillon";
import { construireUpsertExterne, lireResultatUpsert } from "./mutationsExternes";
import { resumeFicheWhatsApp } from "./resumeWhatsApp";
import { validerFiche } from "./validation";
import {
  valeursAEnregistrer,
  valeursAffichees,
  valeursFicheExistante,
  valeursNouvelleFiche,
  valeursParDefaut,
  versionDeBase,
} from "./valeursFormulaire";

const module = (id: string): DefinitionModule => {
  const m = trouverModule(id);
  if (!m) throw new Error(id);
  return m;
};
const chantiers = module("module1");

const chantierValide = {
  numero_chantier: "PNT-CH-009",
  date_devis: "25/11/2026",
  date_fin_prevue: "06/12/2026",
  nom_client: "Villa Bacongo",
  type_travaux: "Peinture intérieure villa / appartement",
  finition_peinture: "Satinée lessivable + sous-couche",
  quantite: 240,
  prix_unitaire: 2200,
  montant_verse: 0,
  mode_paiement: "Espèces",
  statut: "Enduit & ponçage en cours",
  observations: "",
};

describe("valeurs initiales", () => {
  it("remplit automatiques, dates du jour et premières options ; les nombres restent vides", () => {
    const v = valeursParDefaut(chantiers);
    expect(v.numero_chantier).toMatch(new RegExp(`^CHA-${new Date().getFullYear()}-\\d{4}$`));
    expect(v.date_devis).toBe(dateDuJour());
    expect(v.date_fin_prevue).toBe(dateDuJour());
    expect(v.type_travaux).toBe("Peinture intérieure villa / appartement");
    expect(v.mode_paiement).toBe("Espèces");
    expect(v.statut).toBe("Devis validé / Préparation murs");
    expect([v.quantite, v.prix_unitaire, v.montant_verse, v.nom_client, v.observations]).toEqual([
      "",
      "",
      "",
      "",
      "",
    ]);
  });

  it("reprend le brouillon là où il contient quelque chose", () => {
    const v = valeursNouvelleFiche(chantiers, {
      nom_client: "Mme Okemba",
      quantite: "",
      statut: null,
      autre: "x",
    });
    expect(v.nom_client).toBe("Mme Okemba");
    expect(v.statut).toBe("Devis validé / Préparation murs");
    expect(v.quantite).toBe("");
    expect(v).not.toHaveProperty("autre");
  });

  it("ouvre une fiche existante avec ses valeurs, absentes comme texte vide, et sa version", () => {
    const fiche = { id: "f1", nom_client: "A", quantite: 0, version_enregistrement: 4 };
    const v = valeursFicheExistante(chantiers, fiche);
    expect(v).toMatchObject({ id: "f1", nom_client: "A", quantite: 0, observations: "" });
    expect(v).not.toHaveProperty("version_enregistrement");
    expect(versionDeBase(fiche)).toBe(4);
    expect(versionDeBase({ id: "f2" })).toBe(1);
  });

  it("enregistre les valeurs affichées, calculs compris, jamais comme exemple", () => {
    const affichees = valeursAffichees(chantiers, { ...chantierValide, montant_verse: 600000 });
    expect(affichees.montant_total).toBe(528000);
    expect(affichees.reste_a_payer).toBe(0);
    expect(
      valeursAEnregistrer(chantiers, { ...chantierValide, id: "ex-module1-1" }, "ex-module1-1"),
    ).toMatchObject({
      id: "ex-module1-1",
      est_exemple: false,
      montant_total: 528000,
    });
    expect(valeursAEnregistrer(chantiers, chantierValide, null)).not.toHaveProperty("id");
  });
});

describe("validation à l'enregistrement", () => {
  const erreurs = (modif: Record<string, unknown>, id = "module1") =>
    validerFiche(module(id), valeursAffichees(module(id), { ...chantierValide, ...modif }));

  it("accepte une fiche complète, zéro n'étant pas vide", () => {
    expect(erreurs({})).toEqual({});
  });

  it.each([
    [{ nom_client: "  " }, "nom_client", "Le champ « Client / Propriétaire » est obligatoire."],
    [{ quantite: -5 }, "quantite", "Le champ « Surface (m²) » ne peut pas être négatif."],
    [
      { date_fin_prevue: "31/06/2026" },
      "date_fin_prevue",
      "La date 31/06/2026 n'existe pas dans le calendrier.",
    ],
    [{ date_devis: "15/13/2026" }, "date_devis", "Le mois doit être compris entre 01 et 12."],
    [{ date_devis: "" }, "date_devis", "Le champ « Date devis / début » est obligatoire."],
    [{ prix_unitaire: undefined }, "prix_unitaire", "Le champ « Prix au m² » est obligatoire."],
  ])("%j → %s : %s", (modif, cle, message) => {
    expect(erreurs(modif)).toEqual({ [cle]: message });
  });

  it("donne un seul message par champ, pour chaque champ fautif, dans l'ordre des champs", () => {
    const resultat = erreurs({ nom_client: "", date_devis: "2/2", montant_verse: -1, statut: "" });
    expect(Object.entries(resultat)).toEqual([
      ["date_devis", "Format attendu : JJ/MM/AAAA (ex. 20/11/2026)."],
      ["nom_client", "Le champ « Client / Propriétaire » est obligatoire."],
      ["montant_verse", "Le champ « Avance reçue » ne peut pas être négatif."],
      ["statut", "Le champ « Avancement chantier » est obligatoire."],
    ]);
  });

  it("ne contrôle une date facultative que lorsqu'elle est renseignée", () => {
    const m: DefinitionModule = {
      ...chantiers,
      champs: [{ cle: "d", libelle: "D", type: "date" }],
    };
    expect(validerFiche(m, { d: "" })).toEqual({});
    expect(validerFiche(m, { d: "29/02/2025" })).toEqual({
      d: "La date 29/02/2025 n'existe pas dans le calendrier.",
    });
  });
});

describe("brouillon de création", () => {
  afterEach(() => localStorage.clear());

  it("sépare mode opérationnel et formation", () => {
    expect(cleBrouillon("module1", false)).toBe("zobrix-draft-module1-op");
    expect(cleBrouillon("module1", true)).toBe("zobrix-draft-module1-form");
  });

  it("relit ce qui a été écrit, et un brouillon illisible compte comme vide", () => {
    const cle = cleBrouillon("module4", false);
    ecrireBrouillon(cle, { nom_complet: "Awa" });
    expect(lireBrouillon(cle)).toEqual({ nom_complet: "Awa" });
    supprimerBrouillon(cle);
    expect(lireBrouillon(cle)).toEqual({});
    for (const texte of ["{pas du json", "[1,2]", "null", "42"]) {
      localStorage.setItem(cle, texte);
      expect(lireBrouillon(cle)).toEqual({});
    }
  });
});

describe("résumé WhatsApp", () => {
  it("liste les champs renseignés, montants formatés, sans les vides", () => {
    const fiche = valeursAffichees(chantiers, {
      ...chantierValide,
      quantite: 240,
      prix_unitaire: 2200,
    });
    const texte = resumeFicheWhatsApp(chantiers, fiche, "Peintures Okemba", "FCFA");
    const lignes = texte.split("\n");
    expect(lignes[0]).toBe("*Peintures Okemba — Chantier peinture*");
    expect(lignes).toContain("- Prix au m² : 2\u00a0200 FCFA");
    expect(lignes).toContain("- Avance reçue : 0 FCFA");
    expect(lignes).toContain("- Total chantier : 528\u00a0000 FCFA");
    expect(lignes).toContain("- Surface (m²) : 240");
    expect(texte).not.toContain("Teintes nuancier");
    expect(lignes).toHaveLength(14);
  });
});

describe("écriture depuis un appareil secondaire", () => {
  it("construit la fiche entière, version de base + 1 pour une modification", () => {
    const nouvelle = construireUpsertExterne("chantiers_peinture", { nom_client: "A" }, null);
    expect(nouvelle).not.toHaveProperty("base_version");
    if (nouvelle.type !== "upsert") throw new Error("upsert attendu");
    expect(nouvelle.record).toMatchObject({
      version_enregistrement: 1,
      est_formation: false,
      nom_client: "A",
    });
    expect(nouvelle.record.id).toMatch(/^[0-9a-f-]{36}$/);
    const edition = construireUpsertExterne("chantiers_peinture", { id: "f1" }, 3);
    expect(edition).toMatchObject({
      base_version: 3,
      record: { id: "f1", version_enregistrement: 4 },
    });
  });

  it.each([
    [
      { conflit: true },
      {
        ok: false,
        conflit: true,
        message: "Conflit détecté : choisissez la version dans la fenêtre de résolution.",
      },
    ],
    [
      { horsLigne: true },
      {
        ok: true,
        message:
          "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.",
      },
    ],
    [
      { horsLigne: true, message: "En file" },
      { ok: true, message: "En file" },
    ],
    [
      { ok: true, record: { id: "srv" } },
      { ok: true, fiche: { id: "srv" } },
    ],
    [
      { ok: false },
      { ok: false, conflit: false, message: "Enregistrement refusé par l'appareil maître." },
    ],
    [
      { ok: false, message: "Rôle Lecteur" },
      { ok: false, message: "Rôle Lecteur" },
    ],
  ])("%j", (resultat, attendu) => {
    expect(lireResultatUpsert(resultat, { id: "local" })).toMatchObject(attendu);
  });
});
