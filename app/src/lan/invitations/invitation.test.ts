import { afterEach, describe, expect, it } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import {
  ajouterInvitation,
  baseInvitation,
  codeInvitationDepuis,
  creerInvitation,
  type InvitationEquipe,
} from "./invitation";

let remettreHorloge = () => {};
afterEach(() => remettreHorloge());

describe("invitations", () => {
  it.each([
    [0, "000000"],
    [42, "000042"],
    [99_999, "099999"],
    [1_000_000, "000000"],
    [4_294_967_295, "967295"],
  ])("le tirage %i donne le code %s", (tirage, code) => {
    expect(codeInvitationDepuis(tirage)).toBe(code);
  });

  it("construit le lien sans double barre, expire 15 minutes après et naît « active »", () => {
    remettreHorloge = remplacerHorloge(() => Date.UTC(2026, 11, 14, 10, 0, 0, 0));
    const invitation = creerInvitation(
      "id-1",
      "aline",
      "Aline M",
      "",
      "http://192.168.1.10:47820//",
      () => 7,
    );
    expect(invitation).toEqual({
      code: "000007",
      collaborateur_id: "id-1",
      identifiant: "aline",
      nom_complet: "Aline M",
      telephone_whatsapp: "",
      lien_local: "http://192.168.1.10:47820/rejoindre-equipe?invite=000007",
      cree_le: "2026-12-14T10:00:00.000Z",
      expire_le: "2026-12-14T10:15:00.000Z",
      expire_le_ms: Date.UTC(2026, 11, 14, 10, 15, 0, 0),
      statut: "active",
    });
  });

  it("la liste garde les 30 plus récentes, la nouvelle en tête", () => {
    let liste: InvitationEquipe[] = [];
    for (let i = 1; i <= 31; i++) {
      liste = ajouterInvitation(
        liste,
        creerInvitation(`id-${i}`, `c${i}`, "", "", "http://x", () => i),
      );
    }
    expect(liste).toHaveLength(30);
    expect(liste[0].collaborateur_id).toBe("id-31");
    expect(liste.at(-1)?.collaborateur_id).toBe("id-2");
  });

  it("la base des liens est l'adresse du serveur Wi-Fi actif, sinon l'origine de la page", () => {
    expect(baseInvitation({ actif: true, url_base: "http://192.168.1.10:47820" })).toBe(
      "http://192.168.1.10:47820",
    );
    expect(baseInvitation({ actif: false, url_base: "http://192.168.1.10:47820" })).toBe(
      location.origin,
    );
    expect(baseInvitation({ actif: true, url_base: "" })).toBe(location.origin);
  });
});

describe("codes des invitations vivantes", () => {
  it("un code déjà tenu par une invitation vivante est tiré à nouveau, lien compris", () => {
    remettreHorloge = remplacerHorloge(() => Date.UTC(2026, 0, 1, 10, 0, 0));
    const base = "http://192.168.1.10:47820";
    const vivante = creerInvitation("a", "a", "A", "", base, () => 5);
    const expiree = { ...creerInvitation("b", "b", "B", "", base, () => 6), expire_le_ms: 1 };
    const consommee = { ...creerInvitation("c", "c", "C", "", base, () => 7), statut: "consommee" };
    const tirages = [5, 5, 8];
    const liste = ajouterInvitation(
      [vivante, expiree, consommee],
      creerInvitation("d", "d", "D", "", base, () => 5),
      () => tirages.shift()!,
    );
    expect(liste[0].code).toBe("000008");
    expect(liste[0].lien_local).toBe(`${base}/rejoindre-equipe?invite=000008`);
    // Expired and consumed invitations no longer hold their code.
    for (const pris of ["000006", "000007"]) {
      const autre = ajouterInvitation(
        [vivante, expiree, consommee],
        creerInvitation("e", "e", "E", "", base, () => Number(pris)),
      );
      expect(autre[0].code).toBe(pris);
    }
  });
});
