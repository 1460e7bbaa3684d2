import { describe, expect, it } from "vitest";
import type { InvitationEquipe } from "../invitations/invitation";
import { editionDeplacee } from "./editionsDeplacees";
import { fusionnerComptes, fusionnerInvitations } from "./fusions";

const compte = (champs: Record<string, unknown>) => ({
  id: "c1",
  identifiant: "aline",
  role: "operateur",
  actif: true,
  premier_acces: true,
  sel_hex: "00",
  pin_hash_hex: "aa",
  mot_de_passe_hash_hex: "bb",
  ...champs,
});
const personnalise = {
  premier_acces: false,
  sel_hex: "11",
  pin_hash_hex: "cc",
  mot_de_passe_hash_hex: "dd",
};

describe("fusion des comptes renvoyés par le serveur", () => {
  it.each<
    [string, Record<string, unknown>, Record<string, unknown>, Record<string, unknown> | null]
  >([
    [
      "premier accès fait sur le téléphone : empreintes reprises",
      {},
      personnalise,
      { ...personnalise, actif: true, role: "operateur" },
    ],
    [
      "révoqué entre-temps par le propriétaire : reste révoqué, empreintes reprises",
      { actif: false },
      { ...personnalise, actif: true },
      { ...personnalise, actif: false },
    ],
    [
      "rôle et nom du serveur ignorés",
      {},
      { ...personnalise, role: "gestionnaire", nom_complet: "Autre" },
      { ...personnalise, role: "operateur" },
    ],
    [
      "déjà personnalisé ici : rien ne change",
      personnalise,
      { ...personnalise, pin_hash_hex: "ee" },
      null,
    ],
    ["le serveur n'a rien personnalisé", {}, { actif: false }, null],
    [
      "empreintes vides du serveur",
      {},
      { premier_acces: false, sel_hex: "", pin_hash_hex: "" },
      null,
    ],
  ])("%s", (_cas, local, recu, attendu) => {
    const modifies = fusionnerComptes([compte(local)], [compte(recu)]);
    if (attendu === null) expect(modifies).toEqual([]);
    else expect(modifies).toEqual([expect.objectContaining(attendu)]);
  });

  it("un compte absent ici n'est pas recréé", () => {
    expect(fusionnerComptes([], [compte(personnalise)])).toEqual([]);
  });
});

const invitation = (code: string, statut: string): InvitationEquipe => ({
  code,
  collaborateur_id: "c1",
  identifiant: "aline",
  nom_complet: "Aline",
  telephone_whatsapp: "",
  lien_local: `http://x/rejoindre-equipe?invite=${code}`,
  cree_le: "2026-01-01T10:00:00.000Z",
  expire_le: "2026-01-01T10:15:00.000Z",
  expire_le_ms: 0,
  statut,
});

describe("fusion des invitations renvoyées par le serveur", () => {
  it.each([
    ["active", "reservee", "reservee"],
    ["active", "consommee", "consommee"],
    ["reservee", "expiree", "expiree"],
    ["reservee", "active", "reservee"],
    ["consommee", "reservee", "consommee"],
    ["consommee", "expiree", "consommee"],
    ["annulee", "reservee", "annulee"],
    ["active", "inconnu", "active"],
  ])("locale %s, serveur %s → %s", (locale, serveur, attendu) => {
    const { liste, modifiee } = fusionnerInvitations(
      [invitation("111111", locale)],
      [invitation("111111", serveur) as unknown as Record<string, unknown>],
    );
    expect(liste[0].statut).toBe(attendu);
    expect(modifiee).toBe(attendu !== locale);
  });

  it("garde l'ordre et les invitations que seul le propriétaire a ; ignore celles du serveur seul", () => {
    const locales = [invitation("222222", "active"), invitation("111111", "active")];
    const recues = [invitation("111111", "consommee"), invitation("999999", "active")];
    const { liste } = fusionnerInvitations(locales, recues as unknown as Record<string, unknown>[]);
    expect(liste.map((i) => [i.code, i.statut])).toEqual([
      ["222222", "active"],
      ["111111", "consommee"],
    ]);
  });

  it("une ancienne invitation au même code mais d'une autre création n'est pas touchée", () => {
    const ancienne = { ...invitation("111111", "active"), cree_le: "2025-01-01T10:00:00.000Z" };
    const { modifiee } = fusionnerInvitations(
      [ancienne],
      [invitation("111111", "consommee") as unknown as Record<string, unknown>],
    );
    expect(modifiee).toBe(false);
  });
});

describe("modification du propriétaire déplacée par un changement tiré", () => {
  const fiche = (version: number, op = "op-local") => ({
    id: "f1",
    version_enregistrement: version,
    op_uuid: op,
  });
  it.each<
    [
      string,
      ReturnType<typeof fiche> | undefined,
      ReturnType<typeof fiche> | undefined,
      number | undefined,
      boolean,
    ]
  >([
    ["fiche inconnue ici", undefined, fiche(1, "op-tel"), 3, false],
    ["rien modifié depuis l'envoi", fiche(3), fiche(4, "op-tel"), 3, false],
    ["modifiée après l'envoi", fiche(4), fiche(4, "op-tel"), 3, true],
    ["même opération déjà appliquée", fiche(4, "op-tel"), fiche(4, "op-tel"), 3, false],
    ["suppression d'une fiche modifiée après l'envoi", fiche(5), undefined, 4, true],
    ["suppression d'une fiche intacte", fiche(4), undefined, 4, false],
    [
      "version envoyée inconnue, locale au moins aussi récente",
      fiche(4),
      fiche(4, "op-tel"),
      undefined,
      true,
    ],
    [
      "version envoyée inconnue, reçue plus récente",
      fiche(3),
      fiche(4, "op-tel"),
      undefined,
      false,
    ],
    ["version envoyée inconnue, suppression", fiche(9), undefined, undefined, false],
  ])("%s", (_cas, locale, recue, poussee, attendu) => {
    expect(editionDeplacee(locale, recue, poussee)).toBe(attendu);
  });

  it("une fiche de formation n'est jamais déplacée", () => {
    expect(editionDeplacee({ ...fiche(9), est_formation: true }, fiche(1, "x"), 1)).toBe(false);
  });
});
