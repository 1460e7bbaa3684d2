import { describe, expect, it } from "vitest";
import { appliquerCalculs, trouverModule } from "../catalogue";
import { decouperLigneCsv } from "./decoupage";
import { echapperCsv, nomFichierCsv, texteCsv } from "./ecriture";
import { retirerProtection } from "./valeurs";

const module1 = trouverModule("module1")!;

describe("export of a module list", () => {
  it("writes the module-1 examples exactly: mark, labels, ';', CR LF, quoted ' ; ' values", () => {
    const fiches = module1.exemples.map((v) => appliquerCalculs(module1, v));
    expect(texteCsv(module1, fiches)).toBe(
      "\ufeff" +
        "N° devis / chantier;Date devis / début;Date livraison prévue;Client / Propriétaire;" +
        "Type de chantier;Système & Finition;Surface (m²);Prix au m²;Total chantier;Avance reçue;" +
        "Solde à percevoir;Paiement;Avancement chantier;Teintes nuancier, échafaudage & pièces\r\n" +
        "PNT-CH-001;25/11/2026;06/12/2026;Mme Solange Bakékolo-Mizèle (Villa R+1 Bacongo);" +
        "Peinture intérieure villa / appartement;Satinée lessivable + sous-couche;240;2200;528000;" +
        "300000;228000;MTN Mobile Money;Application 1ère & 2ème couche;" +
        '"Salon blanc cassé + 3 chambres beige sable, 2 passes enduit fin + 2 couches satinée lessivable ; équipe de 3 manœuvres."\r\n' +
        "PNT-CH-002;27/11/2026;12/12/2026;SCI Immeuble Horizon (Façade Centre-Ville);" +
        "Ravalement façade & extérieur immeuble;Façade pliolite / siloxane anti-pluie;380;2800;" +
        "1064000;600000;464000;Virement bancaire;Enduit & ponçage en cours;" +
        "Grattage façades, rebouchage fissures au mastic extérieur, échafaudage 2 niveaux et finition ocre clair anti-moisissure.\r\n" +
        "PNT-CH-003;21/11/2026;28/11/2026;Boutique Cosmétiques Étoile (Poto-Poto);" +
        "Locaux commerciaux, bureaux & boutiques;Acrylique mat / velours 2 couches;110;2500;275000;" +
        "275000;0;Espèces;Réceptionné, Livré & Soldé;" +
        '"Remise à neuf murs, plafond blanc mat et vitrine bois vernie en 48 h avant réouverture ; solde encaissé."',
    );
  });

  it("writes an empty list as the header alone and absent values as empty cells", () => {
    const texte = texteCsv(module1, [{ numero_chantier: "X", quantite: 12.5 }]);
    const [entete, ligne, ...reste] = texte.slice(1).split("\r\n");
    expect(entete.split(";")).toHaveLength(14);
    expect(ligne).toBe("X;;;;;;12.5;;;;;;;");
    expect(reste).toEqual([]);
    expect(texteCsv(module1, [])).toBe("\ufeff" + entete);
  });

  it("names the file after the module and today's date", () => {
    expect(nomFichierCsv(module1, "20/11/2026")).toBe("module1-20-11-2026.csv");
  });
});

describe("echapperCsv", () => {
  it.each<[string, unknown, string]>([
    ["semicolon", "a;b", '"a;b"'],
    ["double quote", 'dit "oui"', '"dit ""oui"""'],
    ["line break", "ligne 1\nligne 2", '"ligne 1\nligne 2"'],
    ["CR LF inside", "a\r\nb", '"a\r\nb"'],
    ["formula", "=SOMME(A1:A9)", "'=SOMME(A1:A9)"],
    ["formula with a separator", '=HYPERLINK("x";"y")', '"\'=HYPERLINK(""x"";""y"")"'],
    ["at sign", "@SUM(1)", "'@SUM(1)"],
    ["leading tab", "\tx", "'\tx"],
    ["leading CR", "\r=1", '"\'\r=1"'],
    ["plus not followed by a number", "+SOMME(1)", "'+SOMME(1)"],
    ["DDE payload behind a number", "-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"],
    ["lone minus", "-", "'-"],
    ["formula behind spaces", " \u00a0=1+1", "' \u00a0=1+1"],
    ["phone number", "+242 06 555 01 23", "+242 06 555 01 23"],
    ["negative amount as text", "-2 500", "-2 500"],
    ["negative number", -2500, "-2500"],
    ["decimal number", 12.5, "12.5"],
    ["apostrophe before a formula", "'=1", "''=1"],
    ["ordinary apostrophe", "'abc", "'abc"],
    ["absent", undefined, ""],
    ["null", null, ""],
    ["plain text", "Mme Bakékolo", "Mme Bakékolo"],
  ])("%s", (_cas, valeur, attendu) => {
    expect(echapperCsv(valeur)).toBe(attendu);
    // Our own cell reads back to the value: quotes undone, protection removed.
    const relu = decouperLigneCsv(attendu, ";");
    expect(relu).toHaveLength(1);
    expect(retirerProtection(relu[0])).toBe(
      valeur === undefined || valeur === null ? "" : String(valeur),
    );
  });
});
