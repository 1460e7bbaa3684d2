import { describe, expect, it } from "vitest";
import {
  detecterModeSecondaire,
  MESSAGE_MAITRE_INJOIGNABLE,
  type EnvironnementDetection,
} from "./detection";
import { libelleAppareil } from "./libelleAppareil";

const json = (corps: unknown) =>
  new Response(JSON.stringify(corps), { headers: { "Content-Type": "application/json" } });
const INFO = {
  mode_principal: true,
  app_nom: "ZOBRIX",
  app_version: "1.0.1",
  structure_nom: "Peintures",
  revision: 7,
};

type Reponse = "info" | "reseau" | "html" | "500" | "pas-principal";
const repondre = (r: Reponse) => async () => {
  if (r === "reseau") throw new TypeError("Failed to fetch");
  if (r === "html") return new Response("<html>", { headers: { "Content-Type": "text/html" } });
  if (r === "500") return new Response("", { status: 500 });
  return json(r === "info" ? INFO : { mode_principal: false });
};

describe("secondary-mode detection", () => {
  it("follows the marker, the join path, the invitation and the information route", async () => {
    // [path, query, marker, native host, info answer] → secondary?, invite, message shown
    const cas: Array<[string, string, boolean, boolean, Reponse, boolean, string, boolean]> = [
      ["/", "", false, false, "info", false, "", false],
      ["/", "", false, true, "info", false, "", false],
      ["/", "", true, false, "info", true, "", false],
      // A page served by the owner's server is always a phone, even unreachable.
      ["/", "", true, false, "reseau", true, "", true],
      ["/", "", true, false, "html", true, "", true],
      ["/", "", true, false, "500", true, "", true],
      ["/", "", true, true, "info", false, "", false],
      ["/rejoindre-equipe", "", false, false, "reseau", true, "", false],
      ["/", "?invite=%20123456%20", false, false, "pas-principal", true, "123456", false],
      ["/rejoindre-equipe", "?invite=654321", false, true, "info", true, "654321", false],
      ["/rejoindre-equipe", "", false, false, "html", false, "", false],
      ["/", "?invite=1", false, false, "500", true, "1", false],
    ];
    for (const [chemin, recherche, marqueur, natif, reponse, secondaire, invite, message] of cas) {
      const env: EnvironnementDetection = {
        chemin,
        recherche,
        marqueurPresent: marqueur,
        hoteNatifPresent: natif,
        recuperer: repondre(reponse),
      };
      const d = await detecterModeSecondaire(env);
      const vu = [d.estSecondaire, d.inviteParam, d.messageInitial === MESSAGE_MAITRE_INJOIGNABLE];
      expect(vu, JSON.stringify([chemin, recherche, marqueur, natif, reponse])).toEqual([
        secondaire,
        invite,
        message,
      ]);
    }
  });

  it("carries what the owner's server tells about itself", async () => {
    const d = await detecterModeSecondaire({
      chemin: "/",
      recherche: "",
      marqueurPresent: true,
      hoteNatifPresent: false,
      recuperer: repondre("info"),
    });
    expect(d).toEqual({ estSecondaire: true, inviteParam: "", ...INFO, mode_principal: undefined });
  });
});

describe("device label", () => {
  it("names the device from its user agent", () => {
    const cas: Array<[string, string]> = [
      ["Mozilla/5.0 (Linux; Android 14)", "Téléphone / Tablette Android"],
      ["Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)", "iPhone / iPad"],
      ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", "iPhone / iPad"],
      ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", "Ordinateur Windows"],
      ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "Ordinateur Mac"],
      ["Mozilla/5.0 (X11; Linux x86_64)", "Navigateur collaborateur"],
      ["", "Navigateur collaborateur"],
    ];
    for (const [ua, libelle] of cas) expect(libelleAppareil(ua), ua).toBe(libelle);
  });
});
