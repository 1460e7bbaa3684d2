import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import type { BaseLocale } from "../../records/store/base";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { creerInvitation, type InvitationEquipe } from "../invitations/invitation";
import { CLE_INVITATIONS } from "../invitations/stockageInvitations";
import {
  MESSAGE_CODE_A_6_CHIFFRES,
  MESSAGE_CODE_INTROUVABLE,
  validerCodeInvitation,
} from "./actionsServeur";
import { heureMinutesLocales, messageInvitation, verifierInvitation } from "./textesInvitation";

const CREATION = Date.UTC(2026, 4, 2, 13, 52, 0);
let remettre = () => {};
afterEach(() => remettre());

const invitation = (statut = "active", tirage = 4217): InvitationEquipe => ({
  ...creerInvitation(
    "c1",
    "aline",
    "Aline Mabiala",
    "",
    "http://192.168.1.10:47820/",
    () => tirage,
  ),
  statut,
});

describe("vérification d'une invitation", () => {
  beforeEach(() => {
    remettre = remplacerHorloge(() => CREATION);
  });
  const dans = (ms: number) => CREATION + ms;
  it.each<[string, string, string, number, string | undefined]>([
    ["annulée", "annulee", "004217", dans(1), "Cette invitation a été annulée."],
    [
      "utilisée et expirée : le statut passe d'abord",
      "consommee",
      "004217",
      dans(3_600_000),
      "Cette invitation a déjà été utilisée.",
    ],
    [
      "expirée",
      "active",
      "004217",
      dans(900_001),
      "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.",
    ],
    ["juste à l'échéance", "reservee", "004217", dans(900_000), undefined],
    ["code entouré d'espaces", "active", "  004217 ", dans(1), undefined],
    ["autre code", "active", "004218", dans(1), "Code d'invitation incorrect."],
  ])("%s", (_cas, statut, saisi, maintenant, raison) => {
    const v = verifierInvitation(invitation(statut), saisi, maintenant);
    expect(v).toEqual(raison ? { valide: false, raison } : { valide: true });
  });

  it("le message WhatsApp porte le lien, le code, l'heure d'échéance et l'identifiant", () => {
    const texte = messageInvitation("ZOBRIX Vududer Edaravir Oza", invitation(), "", "Jean Patron");
    const heure = heureMinutesLocales(CREATION + 900_000);
    expect(heure).toMatch(/^\d\d:\d\d$/);
    expect(texte.split("\n")).toEqual([
      "*ZOBRIX | Invitation à rejoindre l'équipe*",
      "",
      "Bonjour *Aline Mabiala*,",
      "",
      "Votre accès collaborateur à *ZOBRIX Vududer Edaravir Oza* est prêt.",
      "",
      "*1. Rejoignez le Wi-Fi de l'équipe*",
      "Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil maître doit être allumé et le partage local actif.",
      "",
      "*2. Ouvrez votre invitation*",
      "http://192.168.1.10:47820/rejoindre-equipe?invite=004217",
      "Code d'invitation : *004217*",
      `Valable jusqu'à *${heure}*, soit 15 minutes après sa génération.`,
      "",
      "*3. Connectez-vous à votre compte*",
      "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *aline*, votre mot de passe et votre PIN personnel à six chiffres.",
      "",
      "Si votre invitation a expiré, demandez-en une nouvelle à Jean Patron.",
    ]);
    expect(messageInvitation("Z", invitation(), "Wi-Fi Chantier", "J")).toContain(
      "Connectez votre appareil à Wi-Fi Chantier. ",
    );
  });
});

describe("validation d'un code lu par un collaborateur", () => {
  let base: BaseLocale;
  beforeEach(async () => {
    remettre = remplacerHorloge(() => CREATION + 60_000);
    base = await nouvelleBaseDeTest();
  });
  afterEach(async () => {
    await base.delete();
  });

  it.each([
    ["12345", MESSAGE_CODE_A_6_CHIFFRES],
    ["12a456", MESSAGE_CODE_A_6_CHIFFRES],
    ["999999", MESSAGE_CODE_INTROUVABLE],
  ])("« %s » est refusé", async (code, message) => {
    expect(await validerCodeInvitation(code, [invitation()])).toEqual({ message });
  });

  it("un code valide est consommé dans la liste stockée, avec son audit", async () => {
    const ancienne = { ...invitation("consommee"), cree_le: "2025-01-01T00:00:00.000Z" };
    await base.meta.put({ cle: CLE_INVITATIONS, valeur: [invitation(), ancienne] });
    const resultat = await validerCodeInvitation("004217", []);
    expect(resultat.message).toBe(
      "Invitation 004217 vérifiée et validée pour Aline Mabiala (aline). Ce collaborateur peut se connecter.",
    );
    const stockees = (await base.meta.get(CLE_INVITATIONS))?.valeur as InvitationEquipe[];
    expect(stockees.map((i) => i.statut)).toEqual(["consommee", "consommee"]);
    expect(resultat.invitations).toEqual(stockees);
    expect(await base.journal.toArray()).toMatchObject([
      { utilisateur: "aline", action: "INVITATION_VALIDEE", cible: "004217", details: "15min_ok" },
    ]);
    // Validated once: a second try is refused with the status reason.
    expect((await validerCodeInvitation("004217", [])).message).toBe(
      "Cette invitation a déjà été utilisée.",
    );
  });
});
