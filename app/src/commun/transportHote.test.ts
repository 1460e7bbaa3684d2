import { describe, expect, it } from "vitest";
import { CLE_JETON_IPC, trouverInvoquerHote, type EnvironnementHote } from "./transportHote";

const JETON = "0123456789abcdef".repeat(4);

interface Appel {
  url: string;
  init: RequestInit;
}

function environnement(options: {
  hash?: string;
  garde?: string;
  global?: EnvironnementHote["global"];
  reponse?: () => Promise<Response>;
}) {
  const stockage = new Map<string, string>();
  if (options.garde) stockage.set(CLE_JETON_IPC, options.garde);
  const appels: Appel[] = [];
  const adresses: string[] = [];
  const env: EnvironnementHote = {
    global: options.global ?? {},
    location: { hash: options.hash ?? "", pathname: "/", search: "" },
    sessionStorage: {
      getItem: (cle) => stockage.get(cle) ?? null,
      setItem: (cle, valeur) => void stockage.set(cle, valeur),
    },
    history: { replaceState: (_etat, _titre, url) => void adresses.push(String(url)) },
    fetch: (url, init) => {
      appels.push({ url, init });
      return options.reponse
        ? options.reponse()
        : Promise.resolve(Response.json({ ok: true, resultat: "ok" }));
    },
  };
  return { env, stockage, appels, adresses };
}

describe("trouverInvoquerHote", () => {
  it("prend d'abord le point d'entrée injecté par la fenêtre", async () => {
    const recus: unknown[] = [];
    const hote = {
      invoquer: (commande: string, args: Record<string, unknown>) => {
        recus.push([commande, args]);
        return Promise.resolve("/home/u/Documents/ZOBRIX/a.pdf");
      },
    };
    const { env, appels } = environnement({
      global: { __ZOBRIX_HOTE__: hote },
      hash: `#jeton=${JETON}`,
    });
    const invoquer = trouverInvoquerHote(env);
    expect(invoquer).not.toBeNull();
    await expect(invoquer!("enregistrer_fichier_local", { nomFichier: "a.pdf" })).resolves.toBe(
      "/home/u/Documents/ZOBRIX/a.pdf",
    );
    expect(recus).toEqual([["enregistrer_fichier_local", { nomFichier: "a.pdf" }]]);
    expect(appels).toEqual([]);
  });

  it("sans hôte ni jeton valable, il n'y a pas d'hôte", () => {
    const cas: Parameters<typeof environnement>[0][] = [
      {},
      { hash: "#jeton=court" },
      { hash: `#jeton=${JETON.toUpperCase()}` },
      { garde: "pas-un-jeton" },
      { global: { __ZOBRIX_HOTE__: { invoquer: "pas une fonction" } } },
    ];
    for (const options of cas) {
      expect(trouverInvoquerHote(environnement(options).env), JSON.stringify(options)).toBeNull();
    }
  });

  it("en mode navigateur, garde le jeton de l'adresse et l'envoie avec chaque commande", async () => {
    const { env, stockage, appels, adresses } = environnement({ hash: `#jeton=${JETON}` });
    const invoquer = trouverInvoquerHote(env);
    expect(stockage.get(CLE_JETON_IPC)).toBe(JETON);
    expect(adresses).toEqual(["/"]);
    await expect(invoquer!("ouvrir_url_externe", { url: "https://wa.me/1" })).resolves.toBe("ok");
    expect(appels).toHaveLength(1);
    expect(appels[0].url).toBe("/ipc/ouvrir_url_externe");
    expect(appels[0].init.method).toBe("POST");
    expect(appels[0].init.headers).toMatchObject({ "X-Zobrix-Jeton": JETON });
    expect(JSON.parse(String(appels[0].init.body))).toEqual({ url: "https://wa.me/1" });

    // After a reload the address no longer holds it: the kept token serves.
    const apres = environnement({ garde: JETON });
    await trouverInvoquerHote(apres.env)!("etat_serveur_wifi", {});
    expect(apres.appels[0].init.headers).toMatchObject({ "X-Zobrix-Jeton": JETON });
  });

  it("en mode navigateur seulement, envoie un contenu brut avec les autres arguments dans l'en-tête", async () => {
    const { env, appels } = environnement({ garde: JETON });
    const octets = new Uint8Array([0, 255, 13, 10, 123]).subarray(1, 4);
    const args = { nomFichier: "Sauvegarde été.json", index: 2, dernier: false };
    const invoquer = trouverInvoquerHote(env)!;
    await expect(invoquer.octets!("enregistrer_morceau_fichier_local", args, octets)).resolves.toBe(
      "ok",
    );
    expect(appels[0].url).toBe("/ipc/enregistrer_morceau_fichier_local");
    const entetes = appels[0].init.headers as Record<string, string>;
    expect(entetes).toMatchObject({
      "Content-Type": "application/octet-stream",
      "X-Zobrix-Jeton": JETON,
    });
    // A header holds Latin-1 only: the arguments go percent-encoded, as plain ASCII.
    expect(entetes["X-Zobrix-Arguments"]).toMatch(/^[\x21-\x7e]+$/);
    expect(JSON.parse(decodeURIComponent(entetes["X-Zobrix-Arguments"]))).toEqual(args);
    const corps = appels[0].init.body;
    expect(corps).toBeInstanceOf(Blob);
    expect([...new Uint8Array(await (corps as Blob).arrayBuffer())]).toEqual([255, 13, 10]);

    const erreur = environnement({
      garde: JETON,
      reponse: async () =>
        Response.json({ ok: false, erreur: "Identifiant de transfert invalide" }),
    });
    await expect(trouverInvoquerHote(erreur.env)!.octets!("x", {}, octets)).rejects.toBe(
      "Identifiant de transfert invalide",
    );
    // The window's bridge carries text messages only.
    const fenetre = environnement({
      global: { __ZOBRIX_HOTE__: { invoquer: () => Promise.resolve(null) } },
    });
    expect(trouverInvoquerHote(fenetre.env)!.octets).toBeUndefined();
  });

  it("lit l'enveloppe de réponse et rejette avec le texte français", async () => {
    const cas: { reponse: () => Promise<Response>; resultat?: string | null; erreur?: string }[] = [
      {
        reponse: async () => Response.json({ ok: true, resultat: "/tmp/a.pdf" }),
        resultat: "/tmp/a.pdf",
      },
      { reponse: async () => Response.json({ ok: true, resultat: null }), resultat: null },
      {
        reponse: async () => Response.json({ ok: false, erreur: "Caractère base64 invalide" }),
        erreur: "Caractère base64 invalide",
      },
      {
        reponse: async () =>
          Response.json(
            { ok: false, erreur: "Accès refusé : jeton de session invalide" },
            { status: 403 },
          ),
        erreur:
          "Accès refusé par l'hôte ZOBRIX : relancez l'application depuis l'adresse affichée.",
      },
      {
        reponse: async () => new Response("Forbidden", { status: 403 }),
        erreur:
          "Accès refusé par l'hôte ZOBRIX : relancez l'application depuis l'adresse affichée.",
      },
      {
        reponse: async () => new Response("<html>", { status: 200 }),
        erreur: "Réponse inattendue de l'hôte ZOBRIX (HTTP 200)",
      },
      {
        reponse: () => Promise.reject(new TypeError("Failed to fetch")),
        erreur: "Hôte ZOBRIX injoignable : Failed to fetch",
      },
    ];
    for (const c of cas) {
      const invoquer = trouverInvoquerHote(
        environnement({ garde: JETON, reponse: c.reponse }).env,
      )!;
      const appel = invoquer("enregistrer_fichier_local", {});
      if (c.erreur !== undefined) await expect(appel).rejects.toBe(c.erreur);
      else await expect(appel).resolves.toBe(c.resultat);
    }
  });
});
