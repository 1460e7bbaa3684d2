import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BaseLocale } from "../../records/store/base";
import { verifierJournal } from "../../records/journal/journal";
import type { CompteUtilisateur } from "../securite/compte";
import { deriverEmpreinte } from "../../commun/pbkdf2";
import { basculerActivationCompte, creerCollaborateur, lireComptes } from "./operationsComptes";
import {
  MESSAGE_IDENTIFIANT_EXISTANT,
  MESSAGE_SAISIE_COLLABORATEUR_INCOMPLETE,
  type SaisieCollaborateur,
} from "./creationCollaborateur";
import { baseAvecProprietaire, proprietaire } from "./testEquipe";

let base: BaseLocale;

const saisieValide: SaisieCollaborateur = {
  nomComplet: "  Aline Mabiala ",
  identifiant: "  Aline.M ",
  motDePasse: "abc123",
  pin: "246810",
  role: "operateur",
  telephoneWhatsapp: " +242 06 123 45 67 ",
};

// Few rounds: the derivation itself is tested with its real parameters elsewhere.
const deriverRapide = (secret: string, sel: string) => deriverEmpreinte(secret, sel, 10);

async function comptes(): Promise<CompteUtilisateur[]> {
  const lus = await lireComptes();
  if (!lus.ok) throw new Error(lus.message);
  return lus.comptes;
}

async function creer(saisie: Partial<SaisieCollaborateur>, deriver = deriverRapide) {
  return creerCollaborateur(
    { ...saisieValide, ...saisie },
    {
      comptes: await comptes(),
      utilisateur: "Patron",
      baseUrl: "http://192.168.1.10:47820/",
      invitations: [],
      deriver,
    },
  );
}

beforeEach(async () => {
  base = await baseAvecProprietaire();
});
afterEach(async () => {
  await base.delete();
});

describe("création d'un collaborateur", () => {
  it.each<[string, Partial<SaisieCollaborateur>]>([
    ["nom vide", { nomComplet: "   " }],
    ["identifiant vide", { identifiant: "  " }],
    ["mot de passe de 5 caractères", { motDePasse: "abc12" }],
    ["PIN de 5 chiffres", { pin: "12345" }],
    ["PIN avec une lettre", { pin: "12345a" }],
  ])("refuse %s avec le message combiné, sans rien calculer ni écrire", async (_cas, saisie) => {
    const deriver = vi.fn(deriverRapide);
    const resultat = await creer(saisie, deriver);
    expect(resultat).toEqual({ ok: false, message: MESSAGE_SAISIE_COLLABORATEUR_INCOMPLETE });
    expect(deriver).not.toHaveBeenCalled();
    expect(await base.comptes.count()).toBe(1);
  });

  it("l'incomplet passe avant le doublon", async () => {
    const resultat = await creer({ identifiant: "patron", pin: "1" });
    expect(resultat.ok || resultat.message).toBe(MESSAGE_SAISIE_COLLABORATEUR_INCOMPLETE);
  });

  it.each([["patron"], ["PATRON"], ["  Patron  "]])(
    "refuse le doublon « %s » sans distinction de casse, avant toute dérivation",
    async (identifiant) => {
      const deriver = vi.fn(deriverRapide);
      const resultat = await creer({ identifiant }, deriver);
      expect(resultat).toEqual({ ok: false, message: MESSAGE_IDENTIFIANT_EXISTANT });
      expect(deriver).not.toHaveBeenCalled();
    },
  );

  it("stocke le compte (identifiant nettoyé), l'invitation et l'entrée AJOUT_COLLABORATEUR", async () => {
    const resultat = await creer({ role: "gestionnaire" });
    if (!resultat.ok) throw new Error(resultat.message);
    const code = resultat.invitation.code;
    expect(code).toMatch(/^\d{6}$/);
    expect(resultat.message).toBe(
      `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`,
    );

    const stocke = (await base.comptes.get(resultat.compte.id)) as unknown as CompteUtilisateur;
    expect(stocke).toMatchObject({
      identifiant: "aline.m",
      nom_affiche: "aline.m",
      nom_complet: "Aline Mabiala",
      role: "gestionnaire",
      actif: true,
      premier_acces: true,
      telephone_whatsapp: "+242 06 123 45 67",
    });
    expect(stocke.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(stocke.pin_hash_hex).toBe(await deriverRapide("246810", stocke.sel_hex));
    expect(stocke.mot_de_passe_hash_hex).toBe(await deriverRapide("abc123", stocke.sel_hex));
    expect(JSON.stringify(stocke)).not.toContain("246810");

    const invitations = (await base.meta.get("invitations_equipe"))?.valeur as Array<{
      code: string;
      lien_local: string;
      collaborateur_id: string;
    }>;
    expect(invitations).toHaveLength(1);
    expect(invitations[0]).toMatchObject({
      code,
      collaborateur_id: stocke.id,
      lien_local: `http://192.168.1.10:47820/rejoindre-equipe?invite=${code}`,
    });

    const journal = await base.journal.toArray();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ["Patron", "AJOUT_COLLABORATEUR", "aline.m", "gestionnaire"],
    ]);
    expect((await verifierJournal()).ok).toBe(true);
  });

  it("un second collaborateur ne peut pas reprendre l'identifiant, même en capitales", async () => {
    expect((await creer({})).ok).toBe(true);
    expect(await creer({ identifiant: "ALINE.M", nomComplet: "Autre" })).toEqual({
      ok: false,
      message: MESSAGE_IDENTIFIANT_EXISTANT,
    });
  });

  it("un doublon apparu dans la base pendant le calcul est refusé sans écriture", async () => {
    const liste = await comptes();
    await base.comptes.add({
      ...proprietaire,
      id: "autre",
      identifiant: "aline.m",
      role: "lecteur",
    });
    const resultat = await creerCollaborateur(saisieValide, {
      comptes: liste,
      utilisateur: "Patron",
      baseUrl: "http://127.0.0.1:5173",
      invitations: [],
      deriver: deriverRapide,
    });
    expect(resultat).toEqual({ ok: false, message: MESSAGE_IDENTIFIANT_EXISTANT });
    expect(await base.comptes.count()).toBe(2);
    expect(await base.journal.count()).toBe(0);
    expect(await base.meta.get("invitations_equipe")).toBeUndefined();
  });

  it("un échec du calcul des empreintes ne crée rien", async () => {
    const resultat = await creer({}, () => Promise.reject(new Error("panne")));
    expect(resultat.ok).toBe(false);
    expect(await base.comptes.count()).toBe(1);
  });
});

describe("révocation et réactivation", () => {
  it("alternent avec leurs codes d'audit et leurs messages, sans toucher au reste du compte", async () => {
    const cree = await creer({ role: "lecteur" });
    if (!cree.ok) throw new Error(cree.message);
    const id = cree.compte.id;
    // A first LAN log-in renewed the fingerprints after the screen read the list.
    await base.comptes.update(id, { premier_acces: false, pin_hash_hex: "ab".repeat(32) });

    const revoque = await basculerActivationCompte(id, "Patron");
    expect(revoque).toMatchObject({ ok: true, message: "Accès de aline.m révoqué immédiatement." });
    expect(await base.comptes.get(id)).toMatchObject({
      actif: false,
      premier_acces: false,
      pin_hash_hex: "ab".repeat(32),
    });

    const reactive = await basculerActivationCompte(id, "Patron");
    expect(reactive).toMatchObject({ ok: true, message: "Compte aline.m réactivé." });
    expect(await base.comptes.get(id)).toMatchObject({ actif: true });

    const actions = (await base.journal.orderBy("horodatage").toArray()).map((e) => [
      e.action,
      e.cible,
      e.details,
    ]);
    expect(actions).toEqual([
      ["AJOUT_COLLABORATEUR", "aline.m", "lecteur"],
      ["REVOCATION_COLLAB", "aline.m", "lecteur"],
      ["REACTIVATION_COLLAB", "aline.m", "lecteur"],
    ]);
  });

  it("le compte du propriétaire n'est jamais changé", async () => {
    const resultat = await basculerActivationCompte(proprietaire.id, "Patron");
    expect(resultat.ok).toBe(false);
    expect(await base.comptes.get(proprietaire.id)).toMatchObject({ actif: true });
    expect(await base.journal.count()).toBe(0);
  });
});
