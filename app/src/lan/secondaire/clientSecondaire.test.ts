import { beforeEach, describe, expect, it } from "vitest";
import { compteFactice, connecter, nouveauBanc, type Banc } from "./testClientWifi";
import { prechargerInstantane } from "./prechargement";
import { lireJetonWifi } from "./stockageJeton";
import { MESSAGE_EN_BROUILLON, MESSAGE_FILE_IMPOSSIBLE } from "./textes";

const TABLE = "chantiers_peinture";
const fiche = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  client: `Client ${id}`,
  ...extra,
});
const nouvelle = (id: string) => ({ type: "upsert" as const, table: TABLE, record: fiche(id) });
const ids = (banc: Banc) => (banc.client.etat().tables[TABLE] ?? []).map((f) => f.id);
const fileIds = (banc: Banc) =>
  banc.client.etat().file.map((e) => e.operation.record?.id ?? e.operation.id);
const serveurIds = (banc: Banc) =>
  banc.serveur.mutations.map((m) => (m.record as { id: string } | undefined)?.id ?? m.id);
const hors = (banc: Banc) =>
  (banc.serveur.intercepter = (r) => (r.chemin.startsWith("/api/wifi/") ? "reseau" : undefined));
const retour = (banc: Banc) => (banc.serveur.intercepter = () => undefined);

let banc: Banc;

beforeEach(async () => {
  sessionStorage.clear();
  banc = nouveauBanc();
  banc.serveur.comptes.push(
    await compteFactice("awa", "operateur"),
    await compteFactice("binta", "gestionnaire"),
    await compteFactice("lea", "lecteur"),
  );
  banc.serveur.tables[TABLE] = [{ ...fiche("base"), version_enregistrement: 1 }];
});

describe("log-in and the session token", () => {
  it("logs in by challenge, keeps the token on a network failure and drops it on 401 only", async () => {
    await connecter(banc, "awa");
    expect(banc.client.etat().compte?.identifiant).toBe("awa");
    expect(ids(banc)).toEqual(["base"]);
    const jeton = lireJetonWifi();
    expect(jeton).toMatch(/^[0-9a-f]{64}$/);
    // No fingerprint ever travels: only proofs over the challenge.
    const corps = banc.serveur.journal.find((r) => r.chemin === "/api/wifi/login")!.corps;
    expect(Object.keys(corps)).not.toContain("pin_hash_hex");
    expect(corps.preuve_pin_hex).toMatch(/^[0-9a-f]{64}$/);

    hors(banc);
    expect(await nouveauBanc(banc.serveur, banc.stockage).client.reprendre()).toBe("injoignable");
    expect(lireJetonWifi()).toBe(jeton);
    retour(banc);
    const repris = nouveauBanc(banc.serveur, banc.stockage).client;
    expect(await repris.reprendre()).toBe("reprise");
    expect(repris.etat().tables[TABLE]?.length).toBe(1);

    banc.serveur.sessions.get(jeton)!.revoquee = true;
    await banc.client.cycle();
    expect(banc.client.etat()).toMatchObject({
      compte: null,
      messageRejoindre: "Session révoquée par le Propriétaire.",
    });
    expect(lireJetonWifi()).toBe("");
  });

  it("a retry while the first snapshot is on its way waits for it instead of fetching again", async () => {
    await connecter(banc, "awa");
    let liberer!: () => void;
    const lent = new Promise<void>((r) => (liberer = r));
    banc.serveur.retenir = (r) => (r.chemin === "/api/wifi/snapshot" ? lent : undefined);
    banc.serveur.journal = [];
    const repris = nouveauBanc(banc.serveur, banc.stockage).client;
    const essais = [repris.reprendre(), repris.reprendre()];
    await new Promise((r) => setTimeout(r, 5));
    const troisieme = repris.reprendre();
    liberer();
    expect(await Promise.all([...essais, troisieme])).toEqual(["reprise", "reprise", "reprise"]);
    expect(banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/snapshot")).toHaveLength(1);
    // Once settled, a later call asks again.
    expect(await repris.reprendre()).toBe("reprise");
    expect(banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/snapshot")).toHaveLength(2);
  });

  it("a marked page with a stored token asks for the snapshot before the resume, once", async () => {
    await connecter(banc, "awa");
    for (const [marque, attendues] of [
      [false, 1],
      [true, 1],
    ] as const) {
      banc.serveur.journal = [];
      prechargerInstantane(marque, banc.serveur.recuperer);
      expect(banc.serveur.journal).toHaveLength(marque ? 1 : 0);
      const repris = nouveauBanc(banc.serveur, banc.stockage).client;
      expect(await repris.reprendre()).toBe("reprise");
      expect(repris.etat().tables[TABLE]).toHaveLength(1);
      expect(banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/snapshot")).toHaveLength(
        attendues,
      );
      // Handed out once: a later resume asks again.
      await repris.reprendre();
      expect(banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/snapshot")).toHaveLength(
        attendues + 1,
      );
    }
  });

  it("the snapshot the page's early script asked for is read, not asked again", async () => {
    await connecter(banc, "awa");
    const jeton = lireJetonWifi();
    for (const [jetonAnticipe, attendues] of [
      [jeton, 1],
      ["jeton-d-une-autre-session", 2],
    ] as const) {
      banc.serveur.journal = [];
      window.zobrixInstantaneAnticipe = {
        jeton: jetonAnticipe,
        reponse: banc.serveur.recuperer("/api/wifi/snapshot", {
          headers: { Authorization: `Bearer ${jetonAnticipe}` },
        }),
      };
      prechargerInstantane(true, banc.serveur.recuperer);
      expect(window.zobrixInstantaneAnticipe).toBeUndefined();
      const repris = nouveauBanc(banc.serveur, banc.stockage).client;
      expect(await repris.reprendre()).toBe("reprise");
      expect(repris.etat().tables[TABLE]).toHaveLength(1);
      expect(banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/snapshot")).toHaveLength(
        attendues,
      );
    }
  });

  it("a replayed log-in proof is refused: the challenge is single use", async () => {
    await connecter(banc, "awa");
    const login = banc.serveur.journal.find((r) => r.chemin === "/api/wifi/login")!;
    const rejoue = await banc.serveur.recuperer("/api/wifi/login", {
      method: "POST",
      body: JSON.stringify(login.corps),
    });
    expect(rejoue.status).toBe(401);
  });
});

describe("sending changes and the light refresh", () => {
  it("applies an accepted change locally and then only asks whether anything changed", async () => {
    await connecter(banc, "awa");
    const resultat = await banc.client.envoyerMutation(nouvelle("n1"));
    expect(resultat).toMatchObject({ ok: true, record: { id: "n1", version_enregistrement: 1 } });
    expect(ids(banc)).toEqual(["base", "n1"]);
    banc.serveur.journal = [];
    await banc.client.cycle();
    await banc.client.cycle();
    const instantanes = banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/snapshot");
    expect(instantanes.map((r) => r.requete.get("revision"))).toEqual(["2", "2"]);

    // A change by the owner shows at the next cycle.
    banc.serveur.modifierCoteMaitre(TABLE, fiche("maitre"));
    await banc.client.cycle();
    expect(ids(banc)).toEqual(["base", "n1", "maitre"]);
  });

  it("asks for what changed since its revision and applies it whole, or not at all", async () => {
    banc.serveur.tables[TABLE].push(fiche("autre"));
    banc.serveur.marquerInchange();
    await connecter(banc, "awa");
    const avant = banc.client.etat().tables;
    banc.serveur.modifierCoteMaitre(TABLE, fiche("m1"));
    banc.serveur.modifierCoteMaitre(TABLE, fiche("base", { client: "Revu" }));
    banc.serveur.supprimerCoteMaitre(TABLE, "autre");
    banc.serveur.modifierCoteMaitre("stocks_peintures", fiche("s1"));
    banc.serveur.journal = [];
    await banc.client.cycle();
    expect(banc.serveur.journal.map((r) => r.requete.get("depuis"))).toEqual(["1"]);
    expect(banc.serveur.partiels).toBe(1);
    expect(banc.client.etat().tables[TABLE]).toEqual([
      fiche("base", { client: "Revu" }),
      fiche("m1"),
    ]);
    expect(banc.client.etat().tables.stocks_peintures).toEqual([fiche("s1")]);
    expect(avant[TABLE].map((f) => f.client)).toEqual(["Client base", "Client autre"]);

    // An answer of the wrong shape changes nothing; the same revision is asked again.
    banc.serveur.intercepter = (r) =>
      r.chemin === "/api/wifi/snapshot"
        ? new Response(JSON.stringify({ ok: true, partiel: true, revision: 9, tables: { x: {} } }))
        : undefined;
    banc.serveur.modifierCoteMaitre(TABLE, fiche("m2"));
    await banc.client.cycle();
    expect(banc.client.etat().tables[TABLE]).toHaveLength(2);
    retour(banc);
    banc.serveur.journal = [];
    await banc.client.cycle();
    await banc.client.cycle();
    expect(banc.serveur.journal.map((r) => r.requete.get("depuis"))).toEqual(["5", "6"]);
    expect(ids(banc)).toEqual(["base", "m1", "m2"]);

    // A server that cannot answer from that revision (restarted) sends everything.
    banc.serveur.basePartielle = undefined;
    banc.serveur.supprimerCoteMaitre(TABLE, "m1");
    await banc.client.cycle();
    expect(banc.serveur.partiels).toBe(2);
    expect(ids(banc)).toEqual(["base", "m2"]);
  });

  it("a refused change (403) is reported and never queued", async () => {
    await connecter(banc, "lea");
    const resultat = await banc.client.envoyerMutation(nouvelle("x"));
    expect(resultat).toEqual({
      ok: false,
      message: "Rôle Lecteur : accès strictement en lecture seule.",
    });
    expect(banc.client.etat().file).toEqual([]);
    expect(await banc.stockage.lireFile("id-lea")).toEqual([]);
  });

  it("a 409 keeps both versions for the conflict dialog", async () => {
    await connecter(banc, "awa");
    banc.serveur.tables[TABLE][0].version_enregistrement = 3;
    const resultat = await banc.client.envoyerMutation({
      type: "upsert",
      table: TABLE,
      record: fiche("base", { client: "Mien" }),
      base_version: 1,
    });
    expect(resultat).toMatchObject({ ok: false, conflit: true });
    expect(banc.conflits).toMatchObject([
      {
        table: TABLE,
        id: "base",
        local: { client: "Mien" },
        distant: { version_enregistrement: 3 },
      },
    ]);
    expect(banc.conflits[0].origine).toBe("Conflit Wi-Fi (HTTP 409)");
  });
});

describe("offline queue", () => {
  it("keeps offline changes visible, replays them in order and empties the queue", async () => {
    await connecter(banc, "awa");
    hors(banc);
    for (const id of ["a", "b", "c"]) {
      expect(await banc.client.envoyerMutation(nouvelle(id))).toMatchObject({
        ok: true,
        horsLigne: true,
        message: MESSAGE_EN_BROUILLON,
      });
    }
    expect(banc.client.etat().enLigne).toBe(false);
    expect(ids(banc)).toEqual(["c", "b", "a", "base"]);
    // Saving the same record twice queues two changes with different ids.
    await banc.client.envoyerMutation(nouvelle("a"));
    const ops = banc.client.etat().file.map((e) => e.op_uuid);
    expect(new Set(ops).size).toBe(4);
    retour(banc);
    await banc.client.cycle();
    expect(banc.client.etat().file).toEqual([]);
    expect(banc.client.etat().enLigne).toBe(true);
    expect(serveurIds(banc)).toEqual(["a", "b", "c", "a"]);
    expect(await banc.stockage.lireFile("id-awa")).toEqual([]);
  });

  it("five queued changes whose first fails again on the network all stay, in order", async () => {
    await connecter(banc, "awa");
    hors(banc);
    for (const id of ["1", "2", "3", "4", "5"]) await banc.client.envoyerMutation(nouvelle(id));
    await banc.client.auRepos();
    retour(banc);
    const mutate = () => banc.serveur.journal.filter((r) => r.chemin === "/api/wifi/mutate").length;
    const avant = mutate();
    banc.serveur.intercepter = (r) => (r.chemin === "/api/wifi/mutate" ? "reseau" : undefined);
    await banc.client.cycle();
    expect(mutate() - avant).toBe(1);
    expect(fileIds(banc)).toEqual(["1", "2", "3", "4", "5"]);
    expect((await banc.stockage.lireFile("id-awa")).map((e) => e.operation.record?.id)).toEqual([
      "1",
      "2",
      "3",
      "4",
      "5",
    ]);
    expect(banc.serveur.mutations).toEqual([]);
  });

  it("replays a few changes at once, never two of the same record, each record in order", async () => {
    await connecter(banc, "awa");
    hors(banc);
    const ids = ["a", "b", "a", "c", "d", "e", "f"];
    for (const [n, id] of ids.entries())
      await banc.client.envoyerMutation({ type: "upsert", table: TABLE, record: fiche(id, { n }) });
    retour(banc);
    const enVol: string[] = [];
    let auPlus = 0;
    let memeFiche = false;
    banc.serveur.retenir = async (r) => {
      if (r.chemin !== "/api/wifi/mutate") return;
      const id = String((r.corps.record as { id: string }).id);
      memeFiche ||= enVol.includes(id);
      enVol.push(id);
      auPlus = Math.max(auPlus, enVol.length);
      await new Promise((ok) => setTimeout(ok, 5));
      enVol.splice(enVol.indexOf(id), 1);
    };
    await banc.client.cycle();
    expect(banc.client.etat().file).toEqual([]);
    expect(await banc.stockage.lireFile("id-awa")).toEqual([]);
    expect(auPlus).toBeGreaterThan(1);
    expect(auPlus).toBeLessThanOrEqual(4);
    expect(memeFiche).toBe(false);
    expect(serveurIds(banc).filter((id) => id === "a")).toHaveLength(2);
    expect(banc.serveur.tables[TABLE].find((f) => f.id === "a")).toMatchObject({ n: 2 });
    expect(new Set(serveurIds(banc))).toEqual(new Set(ids));
  });

  it("a resumed session sends the changes left waiting at once", async () => {
    await connecter(banc, "awa");
    hors(banc);
    for (const id of ["r1", "r2"]) await banc.client.envoyerMutation(nouvelle(id));
    retour(banc);
    const repris = nouveauBanc(banc.serveur, banc.stockage).client;
    expect(await repris.reprendre()).toBe("reprise");
    await repris.auRepos();
    expect(serveurIds(banc)).toEqual(["r1", "r2"]);
    expect(repris.etat().file).toEqual([]);
  });

  it("a failed queue write says the change is not saved", async () => {
    await connecter(banc, "awa");
    hors(banc);
    banc.stockage.echouer.add("ajouter");
    expect(await banc.client.envoyerMutation(nouvelle("perdu?"))).toEqual({
      ok: false,
      message: MESSAGE_FILE_IMPOSSIBLE,
    });
    expect(ids(banc)).toEqual(["base"]);
  });

  it("a save made during a replay goes behind it; nothing is lost or sent twice", async () => {
    await connecter(banc, "awa");
    hors(banc);
    for (const id of ["q1", "q2", "q3"]) await banc.client.envoyerMutation(nouvelle(id));
    // The network comes back, slowly: the new save is made while q1 is on its way.
    retour(banc);
    let liberer!: () => void;
    const lent = new Promise<void>((r) => (liberer = r));
    banc.serveur.retenir = (r) => (r.chemin === "/api/wifi/mutate" ? lent : undefined);
    const rejeu = banc.client.cycle();
    await new Promise((r) => setTimeout(r, 5));
    const pendant = banc.client.envoyerMutation(nouvelle("pendant"));
    expect(await pendant).toMatchObject({ ok: true, horsLigne: true });
    expect(fileIds(banc)).toEqual(["q1", "q2", "q3", "pendant"]);
    liberer();
    await rejeu;
    await banc.client.cycle();
    expect(serveurIds(banc)).toEqual(["q1", "q2", "q3", "pendant"]);
    expect(banc.client.etat().file).toEqual([]);
    expect(await banc.stockage.lireFile("id-awa")).toEqual([]);
  });

  it("refusals met during a replay are kept with the server's message", async () => {
    await connecter(banc, "binta");
    hors(banc);
    await banc.client.envoyerMutation(nouvelle("ok1"));
    await banc.client.envoyerMutation({ type: "delete", table: TABLE, id: "base" });
    await banc.client.envoyerMutation(nouvelle("ok2"));
    retour(banc);
    banc.serveur.comptes.find((c) => c.identifiant === "binta")!.role = "lecteur";
    await banc.client.cycle();
    expect(banc.client.etat().file).toEqual([]);
    expect(banc.client.etat().refus.map((r) => [r.operation.type, r.statut, r.erreur])).toEqual([
      ["upsert", 403, "Rôle Lecteur : accès strictement en lecture seule."],
      ["delete", 403, "Rôle Lecteur : accès strictement en lecture seule."],
      ["upsert", 403, "Rôle Lecteur : accès strictement en lecture seule."],
    ]);
    await banc.client.oublierRefus(banc.client.etat().refus[0].seq!);
    expect(banc.client.etat().refus).toHaveLength(2);
  });

  it("a conflict met during a replay leaves the queue only once it is kept", async () => {
    await connecter(banc, "awa");
    hors(banc);
    await banc.client.envoyerMutation({
      type: "upsert",
      table: TABLE,
      record: fiche("base", { client: "Hors ligne" }),
      base_version: 1,
    });
    retour(banc);
    banc.serveur.tables[TABLE][0].version_enregistrement = 2;
    banc.conflitsRefuses.valeur = true;
    await banc.client.cycle();
    expect(fileIds(banc)).toEqual(["base"]);
    banc.conflitsRefuses.valeur = false;
    await banc.client.cycle();
    expect(banc.client.etat().file).toEqual([]);
    expect(banc.conflits).toHaveLength(1);

    // "Reporter": the edit waits again, sent by "Synchroniser" only.
    await banc.client.reporterConflits(banc.conflits.splice(0));
    expect(fileIds(banc)).toEqual(["base"]);
    await banc.client.cycle();
    expect(banc.conflits).toEqual([]);
    await banc.client.cycle(true);
    expect(banc.conflits).toHaveLength(1);

    // Keeping the local version forces it over the owner's.
    expect(await banc.client.resoudreConflit(banc.conflits[0], "local")).toMatchObject({
      ok: true,
    });
    expect(banc.serveur.tables[TABLE][0]).toMatchObject({
      client: "Hors ligne",
      version_enregistrement: 3,
    });
    expect(banc.client.etat().file).toEqual([]);
  });

  it("belongs to the account that made it: another member never replays it", async () => {
    await connecter(banc, "awa");
    hors(banc);
    await banc.client.envoyerMutation(nouvelle("de-awa"));
    retour(banc);
    await banc.client.deconnecter("Vous avez été déconnecté de l'équipe.");
    expect(banc.client.etat().messageRejoindre).toBe("Vous avez été déconnecté de l'équipe.");
    await connecter(banc, "binta");
    expect(banc.client.etat().file).toEqual([]);
    await banc.client.cycle();
    expect(banc.serveur.mutations).toEqual([]);
    await banc.client.deconnecter("");
    await connecter(banc, "awa");
    expect(fileIds(banc)).toEqual(["de-awa"]);
    await banc.client.cycle();
    expect(serveurIds(banc)).toEqual(["de-awa"]);
    expect(banc.serveur.mutations[0]).toMatchObject({ record: { id: "de-awa" } });
  });
});
