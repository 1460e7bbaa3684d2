import { describe, expect, it } from "vitest";
import type { HoteDetecte } from "../../documents/hote/detectionHote";
import { creerPontServeurWifi } from "./pontServeurWifi";
import { statutParDefaut } from "./statutServeur";

const STATUT = {
  actif: true,
  ip: "192.168.1.10",
  port: 47821,
  url_base: "http://192.168.1.10:47821",
  sessions: [{ token: "t1", identifiant: "aline", device_label: "Android" }],
  revision: 4,
};

function bureau(reponses: Record<string, unknown>) {
  const appels: Array<[string, Record<string, unknown>]> = [];
  const hote: HoteDetecte = {
    type: "bureau",
    invoquer: async (commande, args) => {
      appels.push([commande, args]);
      const r = reponses[commande];
      if (r instanceof Error) throw r.message;
      return r === undefined ? null : JSON.stringify(r);
    },
  };
  return { pont: creerPontServeurWifi(() => hote), appels };
}

describe("pont vers le serveur Wi-Fi", () => {
  it("hôte de bureau : commandes, arguments et réponses lues", async () => {
    const { pont, appels } = bureau({
      demarrer_serveur_wifi: STATUT,
      tirer_mutations_wifi: {
        mutations: [{ op_uuid: "o", type: "delete", table: "t", id: "x" }],
        revision: 9,
        lot: 2,
      },
      maj_snapshot_wifi: { ok: true, revision: 10 },
    });
    expect((await pont.demarrerServeur("{}", 47821)).url_base).toBe("http://192.168.1.10:47821");
    expect((await pont.tirerMutations(2)).lot).toBe(2);
    await pont.tirerMutations();
    expect(await pont.pousserInstantane("{}")).toEqual({ ok: true, revision: 10 });
    await pont.revoquerSession("t1");
    expect(appels).toEqual([
      ["demarrer_serveur_wifi", { port: 47821, snapshotJson: "{}" }],
      ["tirer_mutations_wifi", { acquitter: 2 }],
      ["tirer_mutations_wifi", {}],
      ["maj_snapshot_wifi", { snapshotJson: "{}" }],
      ["revoquer_session_wifi", { token: "t1" }],
    ]);
  });

  it("lire l'état ne lève jamais : l'état par défaut, et l'erreur à part", async () => {
    const { pont } = bureau({ etat_serveur_wifi: new Error("Hôte ZOBRIX injoignable") });
    expect(await pont.lireEtatServeur()).toEqual(statutParDefaut());
    expect(await pont.lireEtatServeurDetaille()).toEqual({
      ok: false,
      erreur: "Hôte ZOBRIX injoignable",
      statut: statutParDefaut(),
    });
    // Other operations hand the host's error to the caller.
    const enPanne = bureau({ maj_snapshot_wifi: new Error("Snapshot JSON invalide : x") }).pont;
    await expect(enPanne.pousserInstantane("x")).rejects.toThrow("Snapshot JSON invalide : x");
  });

  it("hôte mobile : le texte `json` du module natif, et ses méthodes absentes", async () => {
    const plugin = {
      saveFile: async () => undefined,
      printPdf: async () => undefined,
      openWhatsApp: async () => undefined,
      wifiServerStatus: async () => ({ json: JSON.stringify(STATUT) }),
      pullWifiMutations: async (args: { acquitter?: number }) => ({
        json: JSON.stringify({ mutations: [], revision: args.acquitter ?? -1 }),
      }),
    };
    const pont = creerPontServeurWifi(() => ({ type: "mobile", plugin }));
    expect((await pont.lireEtatServeur()).sessions[0].device_label).toBe("Android");
    expect((await pont.tirerMutations(3)).revision).toBe(3);
    expect(await pont.pousserInstantane("{}")).toEqual({ ok: false, revision: 0 });
    expect(await pont.revoquerSession("t")).toEqual({ ok: true });
  });

  it("sans hôte : état par défaut, démarrage à l'adresse de la page, rien de poussé", async () => {
    const pont = creerPontServeurWifi(() => ({ type: "aucun" }));
    expect(await pont.demarrerServeur("{}")).toEqual({
      ...statutParDefaut(),
      url_base: location.origin,
    });
    expect(await pont.pousserInstantane("{}")).toEqual({ ok: false, revision: 0 });
    expect(await pont.tirerMutations()).toMatchObject({ mutations: [], sessions: [], revision: 0 });
  });
});
