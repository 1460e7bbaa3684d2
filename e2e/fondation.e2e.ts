// The host in browser mode end to end: the embedded interface mounts in Chromium, a command
// called from the page writes the file under the user's Documents, and the loopback server
// refuses calls without the launch token or addressed under a foreign host name. Then the desktop
// window under Xvfb: drawn, secure, bridged, and keeping its web data across a restart.
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
} from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { spawnSync } from "node:child_process";
import { createServer } from "node:net";
import { executerFenetreEssai } from "./outils/lancerFenetre";
import {
  demarrerHoteNavigateur,
  EXECUTABLE_ZOBRIX,
  lancerZobrix,
  type ZobrixLance,
} from "./outils/lancerZobrix";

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
    // The served page carries the build's title; once mounted, the interface names its face
    // before it ("Première configuration — …"), so the live title is checked after mounting.
    const accueil = await requeteBrute({ methode: "GET", chemin: "/", entetes: {} });
    expect(accueil.corps).toContain(
      "<title>ZOBRIX Vududer Edaravir Oza — Application hors ligne ZOBRIX</title>",
    );
    await zobrix.page.waitForSelector("#root > *");
    await expect
      .poll(() => zobrix.page.title())
      .toBe("Première configuration — ZOBRIX Vududer Edaravir Oza");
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

describe("ligne de commande", () => {
  it("donne la version, refuse les arguments inconnus et signale un port occupé", async () => {
    const cas = [
      { args: ["--version"], code: 0, sortie: "1.0.1\n", erreur: "" },
      {
        args: ["--inconnu"],
        code: 1,
        sortie: "",
        erreur: "Erreur au démarrage de l'application ZOBRIX : argument inconnu",
      },
      { args: ["--navigateur", "--port", "70000"], code: 1, sortie: "", erreur: "port invalide" },
    ];
    for (const c of cas) {
      const r = spawnSync(EXECUTABLE_ZOBRIX, c.args, { encoding: "utf8", timeout: 10_000 });
      expect(r.status, c.args.join(" ")).toBe(c.code);
      expect(r.stdout).toBe(c.sortie);
      expect(r.stderr).toContain(c.erreur);
    }

    const occupant = createServer();
    await new Promise<void>((ok) => occupant.listen(0, "127.0.0.1", ok));
    const port = (occupant.address() as { port: number }).port;
    try {
      await expect(demarrerHoteNavigateur({ arguments: ["--port", String(port)] })).rejects.toThrow(
        /code 1[\s\S]*Erreur au démarrage de l'application ZOBRIX : port local indisponible/,
      );
    } finally {
      occupant.close();
    }
  });
});

/** Width, height and a rough count of distinct bytes of a PNG: a blank window has very few. */
function lirePng(fichier: string) {
  const png = readFileSync(fichier);
  expect(
    png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
  ).toBe(true);
  const idat: Buffer[] = [];
  for (let position = 8; position < png.length;) {
    const longueur = png.readUInt32BE(position);
    if (png.toString("latin1", position + 4, position + 8) === "IDAT") {
      idat.push(png.subarray(position + 8, position + 8 + longueur));
    }
    position += longueur + 12;
  }
  const pixels = inflateSync(Buffer.concat(idat));
  return {
    largeur: png.readUInt32BE(16),
    hauteur: png.readUInt32BE(20),
    octetsDistincts: new Set(pixels).size,
  };
}

describe("fenêtre de bureau (Xvfb)", () => {
  let profil = "";

  beforeAll(() => {
    profil = mkdtempSync(join(tmpdir(), "zobrix-fenetre-"));
  });

  afterAll(() => {
    rmSync(profil, { recursive: true, force: true });
  });

  const environnement = () => ({
    HOME: profil,
    USERPROFILE: join(profil, "profil"),
    XDG_DATA_HOME: join(profil, "donnees"),
    XDG_CONFIG_HOME: join(profil, "config"),
    XDG_CACHE_HOME: join(profil, "cache"),
    XDG_RUNTIME_DIR: profil,
  });

  it("dessine l'interface dans un contexte sécurisé, avec le pont de commandes", async () => {
    const capture = join(profil, "capture.png");
    const sortie = await executerFenetreEssai({
      env: environnement(),
      capture,
      script: `
        localStorage.setItem("zobrix-essai-persistance", "conservé");
        const base = await new Promise((ok, ko) => {
          const ouverture = indexedDB.open("zobrix-essai", 1);
          ouverture.onupgradeneeded = () => ouverture.result.createObjectStore("t");
          ouverture.onsuccess = () => ok(ouverture.result);
          ouverture.onerror = () => ko(ouverture.error);
        });
        await new Promise((ok, ko) => {
          const tx = base.transaction("t", "readwrite");
          tx.objectStore("t").put({ montant: 125000 }, "devis");
          tx.oncomplete = ok;
          tx.onerror = () => ko(tx.error);
        });
        base.close();
        const hote = window.__ZOBRIX_HOTE__;
        const chemin = await hote.invoquer("enregistrer_fichier_local", {
          dossierApp: "ZOBRIX Fenetre", nomFichier: "essai.txt", contenuBase64: "Qm9uam91cg==", ouvrirApres: false,
        });
        let refus = null;
        try { await hote.invoquer("ouvrir_url_externe", { url: "https://exemple.org/" }); } catch (e) { refus = e; }
        // Frames: documents the page builds itself load, outside addresses do not.
        const cadre = async (src) => {
          const f = document.createElement("iframe");
          const charge = new Promise((ok) => { f.onload = ok; setTimeout(ok, 3000); });
          f.src = src;
          document.body.appendChild(f);
          await charge;
          const texte = f.contentDocument?.body?.innerText ?? null;
          f.remove();
          return texte;
        };
        const cadreBlob = await cadre(URL.createObjectURL(new Blob(["<p>apercu A4</p>"], { type: "text/html" })));
        const cadreExterne = await cadre("https://exemple.invalid/");
        // The start sequence reads the store, then replaces its loading line with a face,
        // which then names itself in the title.
        const racine = document.querySelector("#root");
        const enChargement = () =>
          racine.innerText.startsWith("Chargement de") || !document.title.includes(" — ZOBRIX ");
        for (let i = 0; i < 200 && enChargement(); i++) {
          await new Promise((fin) => setTimeout(fin, 50));
        }
        return {
          securise: window.isSecureContext,
          subtle: typeof crypto.subtle?.digest,
          titre: document.title,
          texte: racine.innerText,
          hauteurRacine: racine.getBoundingClientRect().height,
          largeurVue: window.innerWidth,
          chemin,
          refus,
          cadreBlob,
          cadreExterne,
        };`,
    });
    expect(sortie.code, sortie.sortie).toBe(0);
    expect(sortie.resultat).toMatchObject({
      securise: true,
      subtle: "function",
      titre: "Première configuration — ZOBRIX Vududer Edaravir Oza",
      largeurVue: 1200,
      chemin: join(profil, "profil", "Documents", "ZOBRIX Fenetre", "essai.txt"),
      refus: expect.stringContaining("WhatsApp"),
      cadreBlob: "apercu A4",
      cadreExterne: "",
    });
    const { texte, hauteurRacine } = sortie.resultat as { texte: string; hauteurRacine: number };
    expect(texte.length).toBeGreaterThan(0);
    expect(texte).not.toMatch(/^Chargement de/);
    expect(hauteurRacine).toBeGreaterThan(0);
    expect(
      readFileSync(join(profil, "profil", "Documents", "ZOBRIX Fenetre", "essai.txt"), "utf8"),
    ).toBe("Bonjour");

    // Kept for a human look after the run.
    const resultats = resolve(__dirname, "../test-results");
    mkdirSync(resultats, { recursive: true });
    copyFileSync(capture, join(resultats, "fenetre-zobrix.png"));
    const image = lirePng(capture);
    expect(image).toMatchObject({ largeur: 1200, hauteur: 800 });
    expect(image.octetsDistincts).toBeGreaterThan(16);
  });

  it("retrouve stockage local et IndexedDB après un redémarrage", async () => {
    const sortie = await executerFenetreEssai({
      env: environnement(),
      script: `
        const base = await new Promise((ok, ko) => {
          const ouverture = indexedDB.open("zobrix-essai", 1);
          ouverture.onsuccess = () => ok(ouverture.result);
          ouverture.onerror = () => ko(ouverture.error);
        });
        const devis = await new Promise((ok, ko) => {
          const lecture = base.transaction("t").objectStore("t").get("devis");
          lecture.onsuccess = () => ok(lecture.result ?? null);
          lecture.onerror = () => ko(lecture.error);
        });
        return { local: localStorage.getItem("zobrix-essai-persistance"), devis };`,
    });
    expect(sortie.code, sortie.sortie).toBe(0);
    expect(sortie.resultat).toEqual({ local: "conservé", devis: { montant: 125000 } });
  });

  // The window's policy allows no eval and no inline script: the PDF library must still work,
  // here in its background worker (served with the same policy), while eval is refused.
  it("produit un PDF sous la politique de sécurité, qui refuse eval", async () => {
    const script = readdirSync(resolve(__dirname, "../dist/assets")).find((nom) =>
      /^travailleurPdf-.*\.js$/.test(nom),
    );
    const sortie = await executerFenetreEssai({
      env: environnement(),
      script: `
        const violations = [];
        document.addEventListener("securitypolicyviolation", (e) =>
          violations.push(e.violatedDirective + " " + e.blockedURI));
        const travailleur = new Worker("/assets/${script}", { type: "module" });
        const reponse = await new Promise((ok, ko) => {
          travailleur.onerror = (e) => ko(new Error("travailleur : " + e.message));
          travailleur.onmessage = (e) => {
            if (!e.data.pret) return ok(e.data);
            travailleur.postMessage({ numero: 1, travail: { type: "certificat", demande: {
              typeTitre: "certificat", apprenant: "Awa Traoré", moduleNom: "Devis", note: 17,
              reference: "ESSAI-1", dateReussite: "01/02/2026", dateDelivrance: "02/02/2026" } } });
          };
        });
        const avantEval = [...violations];
        let evalRefuse = false;
        try { new Function("return 1")(); } catch { evalRefuse = true; }
        const fichier = reponse.ok ? atob(new TextDecoder().decode(reponse.base64Ascii)) : "";
        return {
          ok: reponse.ok,
          debut: reponse.ok ? fichier.slice(0, 6) : reponse.erreur,
          // Streams deflated (natively in the worker, else by the generator), never left plain.
          fluxSansFiltre: fichier.split("\\nstream\\n").slice(0, -1)
            .filter((avant) => !avant.slice(avant.lastIndexOf(" obj\\n")).includes("/Filter")).length,
          violations: avantEval,
          evalRefuse,
        };`,
    });
    expect(sortie.code, sortie.sortie).toBe(0);
    expect(sortie.resultat).toEqual({
      ok: true,
      debut: "%PDF-1",
      fluxSansFiltre: 0,
      violations: [],
      evalRefuse: true,
    });
  });

  it("sans affichage, s'arrête avec le message de démarrage impossible", async () => {
    const sortie = await executerFenetreEssai({ env: environnement(), sansAffichage: true });
    expect(sortie.code).not.toBe(0);
    expect(sortie.sortie).toContain("Erreur au démarrage de l'application ZOBRIX");
  });
});
