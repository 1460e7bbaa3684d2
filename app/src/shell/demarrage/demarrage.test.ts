import { beforeEach, describe, expect, it } from "vitest";
import { BaseLocale, utiliserBase } from "../../records/store/base";
import { verifierJournal } from "../../records/journal/journal";
import { structureParDefaut } from "../parametres/structure";
import { verifierConnexion } from "../connexion/verifierConnexion";
import type { CompteUtilisateur } from "../securite/compte";
import { creerProprietaire } from "../securite/creerProprietaire";
import { deriverEmpreinte } from "../../commun/pbkdf2";
import { CLE_SESSION } from "../securite/marqueurSession";
import { executerDemarrage, faceAffichee, RAISON_DEMARRAGE } from "./sequenceDemarrage";

const deriverRapide = (secret: string, sel: string) => deriverEmpreinte(secret, sel, 1000);
let numeroBase = 0;
let base: BaseLocale;

beforeEach(() => {
  base = new BaseLocale(`demarrage-test-${++numeroBase}`);
  utiliserBase(base);
  sessionStorage.clear();
});

async function demarrer() {
  const resultat = await executerDemarrage();
  if (!resultat.ok) throw new Error(resultat.message);
  if (!("etat" in resultat)) throw new Error("secondary device");
  return resultat.etat;
}

const faceDe = (etat: Awaited<ReturnType<typeof demarrer>>) =>
  faceAffichee({ pret: true, ...etat });

describe("start faces", () => {
  it("shows loading first, then join page, initialisation, login and shell in that precedence", () => {
    const compte = { id: "a" } as CompteUtilisateur;
    const cas: Array<[Parameters<typeof faceAffichee>[0], string]> = [
      [{ pret: false, modeSecondaire: true, compteCourant: null, verrouille: true }, "chargement"],
      [{ pret: true, modeSecondaire: true, compteCourant: null, verrouille: false }, "rejoindre"],
      [
        { pret: true, modeSecondaire: false, compteCourant: null, verrouille: true },
        "initialisation",
      ],
      [{ pret: true, modeSecondaire: false, compteCourant: compte, verrouille: true }, "connexion"],
      [{ pret: true, modeSecondaire: true, compteCourant: compte, verrouille: true }, "shell"],
      [{ pret: true, modeSecondaire: false, compteCourant: compte, verrouille: false }, "shell"],
    ];
    for (const [etat, face] of cas) expect(faceAffichee(etat)).toBe(face);
  });

  it("an empty account table starts on initialisation even with a stored organisation", async () => {
    await base.parametres.put({ cle: "structure", valeur: { nomOrganisme: "Déjà là" } });
    const etat = await demarrer();
    expect(faceDe(etat)).toBe("initialisation");
    expect(etat.structure.nomOrganisme).toBe("Déjà là");
    expect(etat.structure.villeSignature).toBe("Brazzaville");
  });
});

describe("owner creation, session marker and login", () => {
  it("creates the owner, resumes after a reload, and locks without or with a stale marker", async () => {
    const structure = {
      ...structureParDefaut(),
      nomOrganisme: "Peintures Mbemba",
      signataireNom: "",
    };
    const cree = await creerProprietaire("Chef Mbemba", "246810", structure, deriverRapide);
    expect(cree.ok).toBe(true);
    if (!cree.ok) return;
    expect(cree.compte).toMatchObject({
      identifiant: "Chef Mbemba",
      nom_affiche: "Chef Mbemba",
      nom_complet: "Chef Mbemba",
      role: "proprietaire",
      actif: true,
    });
    expect(cree.compte.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(cree.compte.pin_hash_hex).toBe(await deriverRapide("246810", cree.compte.sel_hex));
    expect(JSON.stringify(await base.comptes.toArray())).not.toContain("246810");
    const journal = await base.journal.toArray();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ["Chef Mbemba", "INITIALISATION", "appareil_maitre", "Peintures Mbemba"],
    ]);
    expect(await verifierJournal()).toMatchObject({ ok: true, intact: true, total: 1 });

    // New start of the application: no marker, so the PIN is asked.
    let etat = await demarrer();
    expect([faceDe(etat), etat.raisonVerrouillage, etat.compteCourant?.id]).toEqual([
      "connexion",
      RAISON_DEMARRAGE,
      cree.compte.id,
    ]);
    expect(etat.structure.nomOrganisme).toBe("Peintures Mbemba");

    // Reload with the marker of the open session: straight to the shell.
    sessionStorage.setItem(CLE_SESSION, cree.compte.id);
    etat = await demarrer();
    expect([faceDe(etat), etat.compteCourant?.id]).toEqual(["shell", cree.compte.id]);

    // A marker naming a revoked account does not open the session.
    await base.comptes.update(cree.compte.id, { actif: false });
    expect(faceDe(await demarrer())).toBe("connexion");
  });

  it("a second creation is refused and leaves a single owner", async () => {
    await creerProprietaire("awa", "111111", structureParDefaut(), deriverRapide);
    const second = await creerProprietaire("autre", "222222", structureParDefaut(), deriverRapide);
    expect(second.ok).toBe(false);
    expect(await base.comptes.count()).toBe(1);
    expect(await base.journal.count()).toBe(1);
  });

  it("checks the login in order and only a right PIN opens", async () => {
    const cree = await creerProprietaire(
      "Chef Mbemba",
      "246810",
      structureParDefaut(),
      deriverRapide,
    );
    if (!cree.ok) throw new Error(cree.message);
    const revoque: CompteUtilisateur = {
      ...cree.compte,
      id: "x",
      identifiant: "ancien",
      role: "operateur",
      actif: false,
    };
    const comptes = [cree.compte, revoque];
    const cas: Array<[string, string, string | null, boolean]> = [
      ["  ", "12", "Sélectionnez ou saisissez votre identifiant.", false],
      ["chef mbemba", "24681", "Saisissez votre code PIN personnel à 6 chiffres.", false],
      ["inconnu", "246810", "Identifiant introuvable sur cet appareil.", false],
      ["ANCIEN", "246810", "Ce compte a été révoqué par le Propriétaire.", false],
      ["chef mbemba", "246811", "Code PIN incorrect. Veuillez réessayer.", true],
      [" CHEF MBEMBA ", "246810", null, false],
    ];
    for (const [nom, pin, message, viderPin] of cas) {
      const resultat = await verifierConnexion(comptes, nom, pin, deriverRapide);
      if (message === null) expect(resultat).toEqual({ ok: true, compte: cree.compte });
      else expect(resultat).toEqual({ ok: false, message, viderPin });
    }
  });
});
