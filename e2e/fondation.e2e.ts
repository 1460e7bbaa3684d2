// The host in browser mode end to end: the embedded interface mounts in Chromium, a command
// called from the page writes the file under the user's Documents, and the loopback server
// refuses calls without the launch token or addressed under a foreign host name.
import { existsSync, readFileSync } from "node:fs";
import { request } from "node:http";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { lancerZobrix, type ZobrixLance } from "./outils/lancerZobrix";

let zobrix: ZobrixLance;

beforeAll(async () => {
  zobrix = await lancerZobrix();
});

afterAll(async () => {
  await zobrix?.fermer();
});

/** Calls a command from inside the page, over the same route and header as the interface. */
function appelerDepuisLaPage(commande: string, args: Record<string, unknown>) {
  return zobrix.page.evaluate(
    async ({ commande, args }) => {
      const jeton =
        sessionStorage.getItem("zobrix-jeton-ipc") ??
        /jeton=([0-9a-f]{64})/.exec(location.hash)?.[1] ??
        "";
      const reponse = await fetch(`/ipc/${commande}`, {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Zobrix-Jeton": jeton },
        body: JSON.stringify(args),
      });
      return { statut: reponse.status, corps: (await reponse.json()) as unknown };
    },
    { commande, args },
  );
}

/** A raw request with a chosen Host header, which browsers and fetch do not allow to set. */
function requeteBrute(options: {
  methode: string;
  chemin: string;
  entetes: Record<string, string>;
  corps?: string;
}) {
  return new Promise<{ statut: number; type: string; corps: string }>((resoudre, rejeter) => {
    const envoi = request(
      {
        host: "127.0.0.1",
        port: zobrix.port,
        method: options.methode,
        path: options.chemin,
        headers: options.entetes,
      },
      (reponse) => {
        let corps = "";
        reponse.setEncoding("utf8");
        reponse.on("data", (morceau: string) => (corps += morceau));
        reponse.on("end", () =>
          resoudre({
            statut: reponse.statusCode ?? 0,
            type: String(reponse.headers["content-type"]),
            corps,
          }),
        );
      },
    );
    envoi.on("error", rejeter);
    envoi.end(options.corps);
  });
}

describe("mode navigateur", () => {
  it("monte l'interface embarquée", async () => {
    await expect(zobrix.page.title()).resolves.toBe(
      "ZOBRIX Vududer Edaravir Oza — Application hors ligne ZOBRIX",
    );
    await zobrix.page.waitForSelector("#root > *");
    expect(await zobrix.page.locator("html").getAttribute("lang")).toBe("fr");
    expect(await zobrix.page.evaluate(() => typeof crypto.getRandomValues)).toBe("function");
  });

  it("enregistre depuis la page les octets exacts sous Documents", async () => {
    const octets = Buffer.from(Array.from({ length: 256 }, (_, i) => i));
    const dossier = join(zobrix.dossierUtilisateur, "Documents", "ZOBRIX Essai");

    const reussite = await appelerDepuisLaPage("enregistrer_fichier_local", {
      dossierApp: "ZOBRIX Essai",
      nomFichier: "Devis n°12/2024.pdf",
      contenuBase64: octets.toString("base64").replace(/.{76}/g, "$&\r\n"),
      ouvrirApres: false,
    });
    expect(reussite).toEqual({
      statut: 200,
      corps: { ok: true, resultat: join(dossier, "Devis n_12_2024.pdf") },
    });
    expect(readFileSync(join(dossier, "Devis n_12_2024.pdf")).equals(octets)).toBe(true);

    const invalide = await appelerDepuisLaPage("enregistrer_fichier_local", {
      dossierApp: "ZOBRIX Essai",
      nomFichier: "autre.pdf",
      contenuBase64: "QUJD-",
      ouvrirApres: false,
    });
    expect(invalide).toEqual({
      statut: 200,
      corps: { ok: false, erreur: "Caractère base64 invalide" },
    });
    expect(existsSync(join(dossier, "autre.pdf"))).toBe(false);

    const refus = await appelerDepuisLaPage("ouvrir_url_externe", {
      url: "http://wa.me/2250700000000",
    });
    expect(refus.corps).toMatchObject({ ok: false, erreur: expect.stringContaining("WhatsApp") });

    const sansArgument = await appelerDepuisLaPage("ouvrir_url_externe", {});
    expect(sansArgument.corps).toEqual({
      ok: false,
      erreur: "Argument manquant pour ouvrir_url_externe : url",
    });
  });

  it("refuse un jeton faux ou absent et un Host étranger", async () => {
    const hoteLocal = `127.0.0.1:${zobrix.port}`;
    const corps = JSON.stringify({
      dossierApp: "Intrus",
      nomFichier: "x.txt",
      contenuBase64: "QQ==",
      ouvrirApres: false,
    });
    const cas: {
      nom: string;
      methode: string;
      chemin: string;
      entetes: Record<string, string>;
      statut: number;
    }[] = [
      {
        nom: "sans jeton",
        methode: "POST",
        chemin: "/ipc/enregistrer_fichier_local",
        entetes: { Host: hoteLocal },
        statut: 403,
      },
      {
        nom: "jeton faux",
        methode: "POST",
        chemin: "/ipc/enregistrer_fichier_local",
        entetes: { Host: hoteLocal, "X-Zobrix-Jeton": "0".repeat(64) },
        statut: 403,
      },
      {
        nom: "Host étranger avec le bon jeton",
        methode: "POST",
        chemin: "/ipc/enregistrer_fichier_local",
        entetes: {
          Host: `zobrix.attaquant.example:${zobrix.port}`,
          "X-Zobrix-Jeton": zobrix.jeton,
        },
        statut: 403,
      },
      {
        nom: "page sous un Host étranger",
        methode: "GET",
        chemin: "/",
        entetes: { Host: "attaquant.example" },
        statut: 403,
      },
      {
        nom: "page sous localhost",
        methode: "GET",
        chemin: "/",
        entetes: { Host: `localhost:${zobrix.port}` },
        statut: 200,
      },
    ];
    for (const c of cas) {
      const reponse = await requeteBrute({ ...c, corps: c.methode === "POST" ? corps : undefined });
      expect(reponse.statut, c.nom).toBe(c.statut);
    }
    expect(existsSync(join(zobrix.dossierUtilisateur, "Documents", "Intrus"))).toBe(false);
  });

  it("sert les fichiers embarqués avec leur type et renvoie les routes inconnues vers la page", async () => {
    const hote = { Host: `127.0.0.1:${zobrix.port}` };
    const icone = await requeteBrute({ methode: "GET", chemin: "/favicon.svg", entetes: hote });
    expect(icone).toMatchObject({ statut: 200, type: "image/svg+xml" });
    expect(icone.corps).toContain("<svg");
    const route = await requeteBrute({
      methode: "GET",
      chemin: "/une/route/interne",
      entetes: hote,
    });
    expect(route).toMatchObject({ statut: 200, type: "text/html; charset=utf-8" });
    expect(route.corps).toContain('<div id="root"></div>');
  });
});
