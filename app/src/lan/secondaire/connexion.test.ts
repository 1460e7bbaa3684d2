import { beforeEach, describe, expect, it } from "vitest";
import { deriverEmpreinte } from "../../commun/pbkdf2";
import { connecterCollaborateur, type DemandeConnexion } from "./connexion";
import { compteFactice, deriverRapide, ITERATIONS_ESSAI } from "./testClientWifi";
import {
  MESSAGE_PREMIER_ACCES_DETECTE,
  verifierCode,
  verifierIdentifiantEtPin,
  verifierSaisieConnexion,
  type SaisieConnexion,
} from "./formulaireRejoindre";
import { ServeurFactice } from "./testServeurWifi";
import { lireJetonWifi } from "./stockageJeton";

let serveur: ServeurFactice;
beforeEach(async () => {
  sessionStorage.clear();
  serveur = new ServeurFactice();
  serveur.comptes.push({
    ...(await compteFactice("jean", "operateur", "111111", "initial1")),
    premier_acces: true,
  });
});

const demande = (d: Partial<DemandeConnexion>): DemandeConnexion => ({
  identifiant: " JEAN ",
  selHex: "0f".repeat(16),
  pin: "111111",
  motDePasse: "initial1",
  codeInvite: "482913",
  nouveauPin: "",
  nouveauMotDePasse: "",
  libelle: "Téléphone / Tablette Android",
  ...d,
});

describe("collaborator log-in", () => {
  it("first access sends the new fingerprints with a new salt, asking the challenge after hashing", async () => {
    const etapes: string[] = [];
    const reponse = await connecterCollaborateur(
      serveur.recuperer,
      async (demandes, progression) => {
        etapes.push(`hash ${demandes.length} (requetes: ${serveur.journal.length})`);
        return deriverRapide(demandes, progression);
      },
      demande({ nouveauPin: "222222", nouveauMotDePasse: "nouveau-secret" }),
      (faites, total) => etapes.push(`${faites}/${total}`),
    );
    expect(reponse).toMatchObject({ ok: true, compte: { identifiant: "jean" } });
    expect(etapes).toEqual(["hash 4 (requetes: 0)", "1/4", "2/4", "3/4", "4/4"]);
    expect(lireJetonWifi()).toBe(reponse.token);
    const compte = serveur.comptes[0];
    expect(compte.premier_acces).toBe(false);
    expect(compte.sel_hex).not.toBe("0f".repeat(16));
    expect(compte.pin_hash_hex).toBe(
      await deriverEmpreinte("222222", compte.sel_hex, ITERATIONS_ESSAI),
    );
    const corps = serveur.journal.find((r) => r.chemin === "/api/wifi/login")!.corps;
    expect(corps).toMatchObject({ identifiant: "jean", code_invite: "482913" });

    // The next log-in uses the new credentials; the old PIN no longer opens.
    const ancien = await connecterCollaborateur(
      serveur.recuperer,
      deriverRapide,
      demande({ selHex: compte.sel_hex, motDePasse: "nouveau-secret" }),
    );
    expect(ancien).toMatchObject({ ok: false, erreur: "Code PIN incorrect." });
    const nouveau = await connecterCollaborateur(
      serveur.recuperer,
      deriverRapide,
      demande({ selHex: "0f".repeat(16), pin: "222222", motDePasse: "nouveau-secret" }),
    );
    // A salt that changed meanwhile is taken from the fresh challenge answer.
    expect(nouveau).toMatchObject({ ok: true });
  });

  it("shows the server's refusal as sent, with the status", async () => {
    serveur.intercepter = (r) =>
      r.chemin === "/api/wifi/login"
        ? new Response(
            JSON.stringify({
              ok: false,
              erreur: "Trop de tentatives infructueuses. Réessayez dans 30 secondes.",
            }),
            { status: 429 },
          )
        : undefined;
    const reponse = await connecterCollaborateur(
      serveur.recuperer,
      deriverRapide,
      demande({ nouveauPin: "222222", nouveauMotDePasse: "nouveau-secret" }),
    );
    expect(reponse).toMatchObject({
      ok: false,
      statut: 429,
      erreur: "Trop de tentatives infructueuses. Réessayez dans 30 secondes.",
    });
    expect(lireJetonWifi()).toBe("");
  });
});

describe("join page checks", () => {
  const saisie = (s: Partial<SaisieConnexion>): SaisieConnexion => ({
    identifiant: "jean",
    pin: "111111",
    motDePasse: "initial1",
    aMotDePasse: true,
    premierAcces: true,
    nouveauMotDePasse: "nouveau1",
    confirmationMotDePasse: "nouveau1",
    nouveauPin: "222222",
    confirmationPin: "222222",
    ...s,
  });
  it("reports the first failure in order", () => {
    expect(verifierCode("12345")).toBe(
      "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.",
    );
    expect(verifierCode("123456")).toBe("");
    const cas: Array<[Partial<SaisieConnexion>, string]> = [
      [{ identifiant: "  " }, "Saisissez votre identifiant collaborateur."],
      [{ pin: "12345" }, "Saisissez votre code PIN à 6 chiffres."],
      [{ motDePasse: "" }, "Saisissez votre mot de passe."],
      [
        { nouveauMotDePasse: "court", confirmationMotDePasse: "court" },
        "Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.",
      ],
      [
        { confirmationMotDePasse: "autre11" },
        "La confirmation du nouveau mot de passe ne correspond pas.",
      ],
      [
        { nouveauMotDePasse: "initial1", confirmationMotDePasse: "initial1" },
        "Choisissez un mot de passe différent du mot de passe initial.",
      ],
      [
        { nouveauPin: "2222", confirmationPin: "2222" },
        "Votre nouveau PIN personnel doit comporter exactement 6 chiffres.",
      ],
      [{ confirmationPin: "333333" }, "La confirmation du nouveau PIN ne correspond pas."],
      [
        { nouveauPin: "111111", confirmationPin: "111111" },
        "Choisissez un PIN personnel différent du PIN initial.",
      ],
      [{}, ""],
      [{ premierAcces: false, nouveauPin: "" }, ""],
      [
        {
          aMotDePasse: false,
          motDePasse: "",
          nouveauMotDePasse: "initial1",
          confirmationMotDePasse: "initial1",
        },
        "",
      ],
    ];
    for (const [s, message] of cas) {
      const tout = saisie(s);
      expect(
        verifierIdentifiantEtPin(tout) || verifierSaisieConnexion(tout),
        JSON.stringify(s),
      ).toBe(message);
    }
    expect(MESSAGE_PREMIER_ACCES_DETECTE).toContain("Premier accès détecté");
  });
});
