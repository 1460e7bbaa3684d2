import { createCipheriv, createDecipheriv, pbkdf2Sync, randomBytes } from "node:crypto";
import { describe, expect, it, vi } from "vitest";
import { moteurBibliotheque, moteurSubtil, type MoteurSauvegarde } from "./chiffrement";
import { APPLICATION_SAUVEGARDE, encoderContenu, type ContenuSauvegarde } from "./contenu";
import { ecrireEnveloppe, type EnveloppeSauvegarde } from "./enveloppe";
import { LecteurEnveloppe, lireEnveloppe } from "./lectureEnveloppe";
import {
  chiffrerSauvegarde,
  debutDeContenuPlausible,
  dechiffrerSauvegarde,
  ErreurSauvegardeIllisible,
  MESSAGE_PHRASE_SAUVEGARDE_COURTE,
  ouvrirSauvegarde,
} from "./sauvegarde";

// Few rounds keep the tests fast; the count travels in the file like 600 000 does.
const ITERATIONS = 1000;
const PHRASE = "Peinture façade 2026 ✓";

const contenu: ContenuSauvegarde = {
  application: APPLICATION_SAUVEGARDE,
  exporte_le: "2026-01-15T09:30:00.000Z",
  structure: { nomOrganisme: "Peintures du Fleuve", devise: "FCFA" },
  chantiers_peinture: [
    { id: "c1", nom_client: "Mme Ndiaye « Villa 12 »", montant_total: 1250000, est_exemple: false },
  ],
  caisse_peinture: [],
};

const texte = (enveloppe: EnveloppeSauvegarde) =>
  [...ecrireEnveloppe(enveloppe)]
    .map((m) => (typeof m === "string" ? m : new TextDecoder().decode(m)))
    .join("");

/** The layout of the first version of the format: two-space indentation, one number a line. */
const texteIndente = (e: EnveloppeSauvegarde) =>
  JSON.stringify({ ...e, sel: [...e.sel], iv: [...e.iv], donnees: [...e.donnees] }, null, 2);

describe("sealing and opening", () => {
  it.each([
    ["Web Crypto", moteurSubtil],
    ["the pure fallback", moteurBibliotheque],
  ] as [string, MoteurSauvegarde][])(
    "round-trips through the compact and the indented file with %s",
    async (_nom, moteur) => {
      const enveloppe = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS, moteur);
      expect(enveloppe).toMatchObject({
        version: 1,
        algorithme: "AES-256-GCM",
        kdf: "PBKDF2-SHA-256",
        iterations: ITERATIONS,
      });
      expect([enveloppe.sel.length, enveloppe.iv.length]).toEqual([16, 12]);
      for (const fichier of [texte(enveloppe), texteIndente(enveloppe)]) {
        const relue = await lireEnveloppe(fichier);
        expect(relue).not.toBeNull();
        expect(await dechiffrerSauvegarde(relue!, PHRASE, moteur)).toEqual(contenu);
      }
    },
  );

  it("gives the same bytes with both engines, so any device opens any file", async () => {
    const parSubtil = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS, moteurSubtil);
    expect(await dechiffrerSauvegarde(parSubtil, PHRASE, moteurBibliotheque)).toEqual(contenu);
  });

  it("writes the compact layout and encodes the payload exactly as JSON.stringify", async () => {
    const enveloppe = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS);
    const ecrit = texte(enveloppe);
    expect(ecrit).toBe(
      `${JSON.stringify({ ...enveloppe, sel: [...enveloppe.sel], iv: [...enveloppe.iv], donnees: [...enveloppe.donnees] })}\n`,
    );
    const grand = {
      ...contenu,
      stocks_peintures: Array.from({ length: 1234 }, (_, i) => ({
        id: `s${i}`,
        designation: "Enduit €",
      })),
    };
    expect(new TextDecoder().decode(encoderContenu(grand))).toBe(JSON.stringify(grand));
    expect(new TextDecoder().decode(encoderContenu({ ...contenu, structure: undefined }))).toBe(
      JSON.stringify({ ...contenu, structure: undefined }),
    );
  });

  it("writes every byte value, across pieces, as JSON.stringify does", () => {
    // 0–255 in turn, then random bytes: several written pieces, the last one short.
    const donnees = new Uint8Array(600_001);
    crypto.getRandomValues(donnees.subarray(256, 65_792));
    donnees.forEach((_, i) => i < 256 && (donnees[i] = i));
    donnees.set(donnees.subarray(0, 65_792), 300_000);
    for (const octets of [donnees, donnees.subarray(0, 16), donnees.subarray(0, 0)]) {
      const enveloppe: EnveloppeSauvegarde = {
        version: 1,
        algorithme: "AES-256-GCM",
        kdf: "PBKDF2-SHA-256",
        iterations: 600000,
        sel: donnees.subarray(240, 256),
        iv: donnees.subarray(0, 12),
        donnees: octets,
      };
      expect(texte(enveloppe)).toBe(
        `${JSON.stringify({ ...enveloppe, sel: [...enveloppe.sel], iv: [...enveloppe.iv], donnees: [...octets] })}\n`,
      );
    }
  });

  it("draws a new salt and vector for every file", async () => {
    const a = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS);
    const b = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS);
    expect(a.sel).not.toEqual(b.sel);
    expect(a.iv).not.toEqual(b.iv);
    expect(a.donnees).not.toEqual(b.donnees);
    expect(await dechiffrerSauvegarde(b, PHRASE)).toEqual(contenu);
  });

  it("accepts a phrase of exactly 6 characters and refuses 5", async () => {
    await expect(chiffrerSauvegarde(contenu, "123456", ITERATIONS)).resolves.toBeTruthy();
    await expect(chiffrerSauvegarde(contenu, "12345", ITERATIONS)).rejects.toThrow(
      MESSAGE_PHRASE_SAUVEGARDE_COURTE,
    );
    // Counted in UTF-16 code units: three emoji are six units.
    await expect(chiffrerSauvegarde(contenu, "🎨🎨🎨", ITERATIONS)).resolves.toBeTruthy();
  });

  it("refuses a wrong phrase", async () => {
    const enveloppe = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS);
    await expect(dechiffrerSauvegarde(enveloppe, `${PHRASE} `)).rejects.toBeInstanceOf(
      ErreurSauvegardeIllisible,
    );
  });
});

describe("interoperability with Node's crypto", () => {
  it("a file sealed here opens with pbkdf2Sync and aes-256-gcm", async () => {
    const e = await lireEnveloppe(texte(await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS)));
    const cle = pbkdf2Sync(Buffer.from(PHRASE, "utf8"), e!.sel, e!.iterations, 32, "sha256");
    const donnees = Buffer.from(e!.donnees);
    const dechiffreur = createDecipheriv("aes-256-gcm", cle, e!.iv);
    dechiffreur.setAuthTag(donnees.subarray(-16));
    const clair = Buffer.concat([
      dechiffreur.update(donnees.subarray(0, -16)),
      dechiffreur.final(),
    ]);
    expect(JSON.parse(clair.toString("utf8"))).toEqual(contenu);
  });

  it("a file sealed with pbkdf2Sync and aes-256-gcm, indented as the first version wrote it, opens here", async () => {
    const sel = randomBytes(16);
    const iv = randomBytes(12);
    const cle = pbkdf2Sync(Buffer.from(PHRASE, "utf8"), sel, ITERATIONS, 32, "sha256");
    const chiffreur = createCipheriv("aes-256-gcm", cle, iv);
    const corps = Buffer.concat([
      chiffreur.update(Buffer.from(JSON.stringify(contenu), "utf8")),
      chiffreur.final(),
    ]);
    const fichier = JSON.stringify(
      {
        version: 1,
        algorithme: "AES-256-GCM",
        kdf: "PBKDF2-SHA-256",
        iterations: ITERATIONS,
        sel: [...sel],
        iv: [...iv],
        donnees: [...corps, ...chiffreur.getAuthTag()],
      },
      null,
      2,
    );
    for (const moteur of [moteurSubtil, moteurBibliotheque]) {
      const e = await lireEnveloppe(new Blob([fichier]));
      expect(await dechiffrerSauvegarde(e!, PHRASE, moteur)).toEqual(contenu);
    }
  });
});

describe("envelope checks", () => {
  const modifier = (fichier: string, membre: string, remplacer: (liste: string) => string) =>
    fichier.replace(
      new RegExp(`"${membre}":\\[([^\\]]*)\\]`),
      (_m, liste: string) => `"${membre}":[${remplacer(liste)}]`,
    );
  const changerPremier = (liste: string) => {
    const n = liste.split(",");
    n[0] = String((Number(n[0]) + 1) % 256);
    return n.join(",");
  };
  const changerDernier = (liste: string) => {
    const n = liste.split(",");
    n[n.length - 1] = String((Number(n[n.length - 1]) + 1) % 256);
    return n.join(",");
  };

  it("refuses every altered, malformed or foreign file, those with bad shapes before any key derivation", async () => {
    const enveloppe = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS);
    const bon = texte(enveloppe);
    const paquetSync = JSON.stringify({
      format: "sync-pnt",
      exporte_le: "2026-01-15T09:30:00.000Z",
      chantiers_peinture: [],
      tombstones_sync: [],
    });
    // [case, file, refused while reading the envelope (no derivation at all)]
    const cas: [string, string, boolean][] = [
      ["a byte of the salt changed", modifier(bon, "sel", changerPremier), false],
      ["a byte of the vector changed", modifier(bon, "iv", changerPremier), false],
      ["a byte of the data changed", modifier(bon, "donnees", changerPremier), false],
      ["a byte of the tag changed", modifier(bon, "donnees", changerDernier), false],
      ["a salt byte of 256", modifier(bon, "sel", (l) => l.replace(/^\d+/, "256")), true],
      ["a data byte of -1", modifier(bon, "donnees", (l) => l.replace(/^\d+/, "-1")), true],
      ["a data byte of 1.0", modifier(bon, "donnees", (l) => l.replace(/^\d+/, "1.0")), true],
      ["a data byte with a leading zero", modifier(bon, "donnees", (l) => `0${l}`), true],
      ["a salt of 15 bytes", modifier(bon, "sel", (l) => l.replace(/^\d+,/, "")), true],
      ["a salt of 17 bytes", modifier(bon, "sel", (l) => `7,${l}`), true],
      ["a vector of 13 bytes", modifier(bon, "iv", (l) => `7,${l}`), true],
      ["data shorter than the tag", modifier(bon, "donnees", () => "1,2,3"), true],
      ["a huge iteration count", bon.replace('"iterations":1000', '"iterations":1000000000'), true],
      ["a negative iteration count", bon.replace('"iterations":1000', '"iterations":-5'), true],
      ["an iteration count as text", bon.replace('"iterations":1000', '"iterations":"1000"'), true],
      ["a missing salt", bon.replace(/"sel":\[[^\]]*\],/, ""), true],
      ["an unknown member", bon.replace("{", '{"autre":1,'), true],
      ["a repeated member", bon.replace("{", '{"iv":[1],'), true],
      ["a truncated file", bon.slice(0, Math.floor(bon.length / 2)), true],
      ["text after the object", `${bon}x`, true],
      ["a sync package", paquetSync, true],
      ["an empty object", "{}", true],
      ["an array", "[]", true],
      ["not JSON", "pnt-sauvegarde", true],
      ["nothing", "", true],
    ];
    for (const [nom, fichier, avantDerivation] of cas) {
      const moteur = vi.fn(moteurSubtil);
      const relue = await lireEnveloppe(fichier);
      expect(relue === null, nom).toBe(avantDerivation);
      if (relue) {
        await expect(dechiffrerSauvegarde(relue, PHRASE, moteur), nom).rejects.toBeInstanceOf(
          ErreurSauvegardeIllisible,
        );
      }
      expect(moteur.mock.calls.length, nom).toBe(avantDerivation ? 0 : 1);
      // The same file chosen by the user (a Blob) goes the same way through the restore's reader.
      const moteurFichier = vi.fn(moteurSubtil);
      await expect(
        ouvrirSauvegarde(new Blob([fichier]), PHRASE, moteurFichier),
        nom,
      ).rejects.toBeInstanceOf(ErreurSauvegardeIllisible);
      expect(moteurFichier.mock.calls.length, nom).toBe(avantDerivation ? 0 : 1);
    }
  });

  it("reads a missing or zero iteration count as 600 000, spaces and a byte-order mark as layout", async () => {
    const enveloppe = await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS);
    const bon = texte(enveloppe);
    const sansCompte = await lireEnveloppe(bon.replace('"iterations":1000,', ""));
    const zero = await lireEnveloppe(bon.replace('"iterations":1000', '"iterations":0'));
    expect([sansCompte?.iterations, zero?.iterations]).toEqual([600000, 600000]);
    const espace = await lireEnveloppe(`\uFEFF \n${bon.replaceAll(",", " ,\r\n\t")}`);
    expect(espace?.donnees).toEqual(enveloppe.donnees);
  });

  it("refuses a payload that another application encrypted, without touching anything", async () => {
    for (const etranger of [{ application: "autre" }, [1, 2], "texte"]) {
      const octets = new TextEncoder().encode(JSON.stringify(etranger));
      const enveloppe = await chiffrerSauvegarde(octets, PHRASE, ITERATIONS);
      await expect(dechiffrerSauvegarde(enveloppe, PHRASE)).rejects.toBeInstanceOf(
        ErreurSauvegardeIllisible,
      );
    }
  });

  it("reads a file that arrives in slices cut anywhere", async () => {
    const bon = texte(await chiffrerSauvegarde(contenu, PHRASE, ITERATIONS));
    const octets = new TextEncoder().encode(texteIndente((await lireEnveloppe(bon))!));
    for (const pas of [1, 2, 3, 7, 64]) {
      const lecteur = new LecteurEnveloppe();
      for (let i = 0; i < octets.length; i += pas) lecteur.lire(octets.subarray(i, i + pas));
      expect(await dechiffrerSauvegarde(lecteur.terminer()!, PHRASE), `pas ${pas}`).toEqual(
        contenu,
      );
    }
  });
});

describe("a large file", () => {
  const grand: ContenuSauvegarde = {
    ...contenu,
    stocks_peintures: Array.from({ length: 14000 }, (_, i) => ({
      id: `s${i}`,
      designation: `Enduit de façade n°${i} — blanc cassé`,
      quantite: i,
    })),
  };

  it("refuses a wrong phrase after its first slice, and opens with the right one deriving once", async () => {
    const enveloppe = await chiffrerSauvegarde(grand, PHRASE, ITERATIONS);
    for (const [disposition, texteFichier] of [
      ["compact", texte(enveloppe)],
      ["indented", texteIndente(enveloppe)],
    ]) {
      const fichier = new Blob([texteFichier]);
      expect(fichier.size, disposition).toBeGreaterThan(4 * 1024 * 1024); // several slices
      const tranches = vi.spyOn(fichier, "slice");
      const moteur = vi.fn(moteurSubtil);
      await expect(ouvrirSauvegarde(fichier, `${PHRASE}!`, moteur)).rejects.toBeInstanceOf(
        ErreurSauvegardeIllisible,
      );
      // The first slice read and checked, the second only asked for ahead of the parser.
      expect([tranches.mock.calls.length, moteur.mock.calls.length], disposition).toEqual([2, 1]);

      tranches.mockClear();
      moteur.mockClear();
      const etapes: string[] = [];
      const ouvert = await ouvrirSauvegarde(fichier, PHRASE, moteur, (e) => etapes.push(e));
      expect(ouvert, disposition).toEqual(grand);
      expect(tranches.mock.calls.length).toBe(Math.ceil(fichier.size / (4 * 1024 * 1024)));
      expect(moteur.mock.calls.length).toBe(1);
      expect(etapes).toEqual(["lecture", "derivation", "lecture", "dechiffrement"]);
    }
  }, 60_000);

  it("checks the first decrypted bytes as the beginning of JSON text opening an object", () => {
    const utf8 = (t: string) => new TextEncoder().encode(t);
    const cas: [string, Uint8Array, boolean][] = [
      ["an object", utf8('{"application":"x"'), true],
      ["white space first", utf8(' \r\n\t{"a"'), true],
      ["a byte-order mark first", utf8('\uFEFF{"a"'), true],
      ["a character cut at the end", utf8('{"é').subarray(0, 3), true],
      ["only white space so far", utf8("  "), true],
      ["an array", utf8("[1,2]"), false],
      ["a text", utf8('"texte"'), false],
      ["a control character", utf8('{"a\u0001"'), false],
      ["invalid UTF-8", new Uint8Array([0x7b, 0xff, 0x22]), false],
    ];
    for (const [nom, octets, plausible] of cas) {
      expect(debutDeContenuPlausible(octets), nom).toBe(plausible);
    }
  });
});
