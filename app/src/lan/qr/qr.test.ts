import { describe, expect, it } from "vitest";
import { codewordsDonnees, encoderQr } from "./encodeurQr";
import { grilleDepuisSvg, motsFormat, motsVersion } from "./testLectureGrille";
import { MESSAGE_QR_TROP_LONG, qrCodeSvg } from "./svgQr";
import { MOT_FORMAT_L_MASQUE_0, MOTS_VERSION, VERSIONS_QR, versionPour } from "./versionsQr";
import { decoderAvecZbar } from "./testZbar";

const PREFIXE = "data:image/svg+xml;charset=utf-8,";

function svgDe(texte: string, taille?: number): string {
  const url = qrCodeSvg(texte, taille);
  if (!url) throw new Error("aucun symbole");
  expect(url.startsWith(PREFIXE)).toBe(true);
  // Only letters, digits and - _ . ! ~ * ' ( ) stay unencoded.
  expect(url.slice(PREFIXE.length)).toMatch(/^[A-Za-z0-9\-_.!~*'()%]*$/);
  return decodeURIComponent(url.slice(PREFIXE.length));
}

// At every version boundary: the most bytes a version holds, and one more.
const bornes = VERSIONS_QR.flatMap((v) => {
  const capacite = v.codewordsDonnees - 2;
  const cas: Array<[string, number]> = [["x".repeat(capacite), v.version]];
  if (v.version < 8) cas.push(["y".repeat(capacite + 1), v.version + 1]);
  return cas;
});
// "é" is two bytes: 16 letters and "é" make 18 bytes, one more than version 1 holds;
// 96 "é" fill version 8 exactly.
bornes.push(["a".repeat(16) + "é", 2], ["é".repeat(96), 8], ["« Équipe »".repeat(4), 3]);
bornes.push(["http://192.168.1.10:47820/rejoindre-equipe?invite=004217", 4]);

describe("encodeur QR", () => {
  it.each(bornes)(
    "%# : le texte lu par zbarimg est le texte encodé, version attendue",
    (texte, version) => {
      const grille = grilleDepuisSvg(svgDe(texte));
      expect(grille.version).toBe(version);
      expect(grille.cote).toBe(17 + 4 * version);
      expect(motsFormat(grille)).toEqual([MOT_FORMAT_L_MASQUE_0, MOT_FORMAT_L_MASQUE_0]);
      const [hautDroite, basGauche] = motsVersion(grille);
      if (version >= 7) {
        expect([hautDroite, basGauche]).toEqual([MOTS_VERSION[version], MOTS_VERSION[version]]);
      }
      // The dark module.
      expect(grille.modules[(grille.cote - 8) * grille.cote + 8]).toBe(1);
      expect(decoderAvecZbar(grille)).toBe(texte);
    },
  );

  it("au-delà de 192 octets : aucun symbole plutôt qu'un lien coupé", () => {
    expect(encoderQr("z".repeat(192))?.version).toBe(8);
    expect(encoderQr("z".repeat(193))).toBeUndefined();
    // 191 letters and "é": 193 bytes.
    expect(qrCodeSvg("z".repeat(191) + "é", 200)).toBeUndefined();
    expect(MESSAGE_QR_TROP_LONG).toBe("QR Code indisponible : lien trop long.");
  });

  it("texte vide : version 1, compte 0 puis bourrage 236/17", () => {
    const donnees = codewordsDonnees(new Uint8Array(0), versionPour(0)!);
    expect([...donnees.subarray(0, 6)]).toEqual([0x40, 0x00, 236, 17, 236, 17]);
    expect(donnees).toHaveLength(19);
    expect(svgDe("")).toContain('viewBox="0 0 29 29"');
  });

  it("la taille en pixels ne change que width et height", () => {
    const petit = svgDe("abc", 200);
    const grand = svgDe("abc", 220);
    expect(petit).toMatch(
      /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="200" height="200" viewBox="0 0 29 29">/,
    );
    expect(grand.replace('width="220" height="220"', 'width="200" height="200"')).toBe(petit);
    expect(svgDe("abc")).toContain('width="220"');
  });
});
