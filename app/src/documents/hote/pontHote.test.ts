import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { InvoquerHote, PluginZobrixNative } from "./detectionHote";
import { remplacerSourcesHote } from "./detectionHote";
import {
  nettoyerNomDossierApplication,
  nomDossierApplication,
  texteVersBase64,
  base64VersOctets,
  octetsVersBase64,
} from "./encodage";
import { imprimerPdfOuHtml } from "./impressionHote";
import {
  enregistrerFichier,
  hoteNatifPresent,
  ouvrirWhatsApp,
  partagerFichier,
  rendrePagesPdf,
  rendrePagesPdfDisponible,
} from "./pontHote";

let restaurer: () => void = () => {};
afterEach(() => {
  restaurer();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

function bureau(invoquer: InvoquerHote) {
  restaurer = remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null });
}
function mobile(plugin: Partial<PluginZobrixNative>) {
  restaurer = remplacerSourcesHote({
    invoquerBureau: () => null,
    pluginMobile: () => plugin as PluginZobrixNative,
  });
}
function aucun() {
  restaurer = remplacerSourcesHote({ invoquerBureau: () => null, pluginMobile: () => null });
}

describe("host detection", () => {
  it("finds the window's injected entry point at every call, then nothing once it is gone", async () => {
    const global = window as unknown as { __ZOBRIX_HOTE__?: unknown; Capacitor?: unknown };
    const invoquer = vi.fn(async () => "/docs/x.pdf");
    global.__ZOBRIX_HOTE__ = { invoquer };
    try {
      expect(hoteNatifPresent()).toBe(true);
      expect(await enregistrerFichier("x.pdf", "application/pdf", "QUJD")).toMatchObject({
        ok: true,
        chemin: "/docs/x.pdf",
      });
    } finally {
      delete global.__ZOBRIX_HOTE__;
    }
    expect(hoteNatifPresent()).toBe(false);
    global.Capacitor = {
      isNativePlatform: () => true,
      Plugins: { ZobrixNative: { saveFile: vi.fn() } },
    };
    try {
      expect(hoteNatifPresent()).toBe(true);
    } finally {
      delete global.Capacitor;
    }
  });
});

describe("saving a file", () => {
  it("asks the desktop host to write under the application folder", async () => {
    const invoquer = vi.fn(
      async () => "C:\\Users\\a\\Documents\\ZOBRIX Diveviz Evorarir Edi\\x.pdf",
    );
    bureau(invoquer);
    const r = await enregistrerFichier("x.pdf", "application/pdf", "QUJD", true);
    expect(invoquer).toHaveBeenCalledWith("enregistrer_fichier_local", {
      dossierApp: "ZOBRIX Diveviz Evorarir Edi",
      nomFichier: "x.pdf",
      contenuBase64: "QUJD",
      ouvrirApres: true,
    });
    expect(r).toEqual({
      ok: true,
      chemin: "C:\\Users\\a\\Documents\\ZOBRIX Diveviz Evorarir Edi\\x.pdf",
      message:
        "Fichier enregistré dans : C:\\Users\\a\\Documents\\ZOBRIX Diveviz Evorarir Edi\\x.pdf",
    });
  });

  it.each([
    [
      "a rejected call",
      () => Promise.reject(new Error("Écriture fichier impossible : disque plein")),
    ],
    [
      "a refusal record",
      () => Promise.resolve({ ok: false, erreur: "Écriture fichier impossible : disque plein" }),
    ],
  ])("reports %s on the desktop without falling back to a download", async (_cas, reponse) => {
    bureau(reponse as InvoquerHote);
    const creerUrl = vi.spyOn(URL, "createObjectURL");
    const r = await enregistrerFichier("x.pdf", "application/pdf", "QUJD");
    expect(r).toEqual({
      ok: false,
      message: "Échec d'enregistrement : Écriture fichier impossible : disque plein",
    });
    expect(creerUrl).not.toHaveBeenCalled();
  });

  it("names Windows in a desktop failure on Windows only", async () => {
    bureau(() => Promise.reject(new Error("refus")));
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36",
    );
    expect((await enregistrerFichier("x.pdf", "application/pdf", "QUJD")).message).toBe(
      "Échec d'enregistrement Windows : refus",
    );
  });

  it("goes through the mobile plug-in and names Android on failure", async () => {
    const saveFile = vi.fn(async () => ({ path: "/storage/x.pdf" }));
    mobile({ saveFile });
    expect(await enregistrerFichier("x.pdf", "application/pdf", "QUJD")).toMatchObject({
      ok: true,
      chemin: "/storage/x.pdf",
    });
    expect(saveFile).toHaveBeenCalledWith({
      filename: "x.pdf",
      mimeType: "application/pdf",
      base64: "QUJD",
      folder: "ZOBRIX Diveviz Evorarir Edi",
      openAfter: false,
    });
    mobile({ saveFile: () => Promise.reject("stockage plein") });
    expect(await enregistrerFichier("x.pdf", "application/pdf", "QUJD")).toEqual({
      ok: false,
      message: "Échec d'enregistrement Android : stockage plein",
    });
  });

  it("downloads in a plain browser and releases the object 1.5 s later", async () => {
    aucun();
    vi.useFakeTimers();
    const creerUrl = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:x");
    const liberer = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const clic = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    const r = await enregistrerFichier("état.csv", "text/csv;charset=utf-8", texteVersBase64("é"));
    expect(r).toEqual({
      ok: true,
      chemin: "état.csv",
      message: "Fichier « état.csv » téléchargé.",
    });
    expect(clic).toHaveBeenCalledOnce();
    const blob = creerUrl.mock.calls[0][0] as Blob;
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(new Uint8Array([0xc3, 0xa9]));
    vi.advanceTimersByTime(1499);
    expect(liberer).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(liberer).toHaveBeenCalledWith("blob:x");
  });

  it("reports a broken download instead of throwing", async () => {
    aucun();
    const r = await enregistrerFichier("x.pdf", "application/pdf", "pas du base64 !");
    expect(r.ok).toBe(false);
    expect(r.message).toMatch(/^Échec du téléchargement : .+/);
  });
});

describe("sharing, WhatsApp and native pages", () => {
  it("saves the file outside the mobile share sheet", async () => {
    bureau(async () => "/home/a/Documents/ZOBRIX Diveviz Evorarir Edi/x.pdf");
    expect(await partagerFichier("x.pdf", "application/pdf", "QUJD")).toEqual({
      ok: true,
      message: "Fichier prêt à partager : /home/a/Documents/ZOBRIX Diveviz Evorarir Edi/x.pdf",
    });
    bureau(() => Promise.reject(new Error("refus")));
    expect(await partagerFichier("x.pdf", "application/pdf", "QUJD")).toEqual({
      ok: false,
      message: "Échec d'enregistrement : refus",
    });
  });

  it("uses the mobile share sheet with the file name as default title", async () => {
    const shareFile = vi.fn(async () => undefined);
    mobile({ saveFile: vi.fn(), shareFile });
    expect(await partagerFichier("x.pdf", "application/pdf", "QUJD")).toEqual({
      ok: true,
      message: "Fenêtre de partage Android ouverte.",
    });
    expect(shareFile).toHaveBeenCalledWith(
      expect.objectContaining({ title: "x.pdf", folder: "ZOBRIX Diveviz Evorarir Edi" }),
    );
    mobile({ saveFile: vi.fn(), shareFile: () => Promise.reject(new Error("annulé")) });
    expect((await partagerFichier("x.pdf", "application/pdf", "QUJD", "Titre")).message).toBe(
      "Partage Android impossible : annulé",
    );
  });

  it.each([
    ["+242 06.66.77.88", "24206667788"],
    ["pas de numéro", ""],
    [undefined, ""],
  ])(
    "reduces %s to digits (none: the user picks the recipient) and encodes the text",
    async (numero, chiffres) => {
      const invoquer = vi.fn(async () => null);
      bureau(invoquer);
      const texte = "*Peintures & Co*\n- Client : Élodie ?";
      const r = await ouvrirWhatsApp(texte, numero);
      expect(r.url).toBe(`https://wa.me/${chiffres}?text=${encodeURIComponent(texte)}`);
      expect(decodeURIComponent(r.url.split("?text=")[1])).toBe(texte);
      expect(invoquer).toHaveBeenCalledWith("ouvrir_url_externe", { url: r.url });
      expect(r).toMatchObject({
        ok: true,
        message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
      });
    },
  );

  it("falls back to a new tab when the host fails or is absent, and still reports success", async () => {
    const ouvrir = vi.spyOn(window, "open").mockReturnValue(null);
    bureau(() => Promise.reject(new Error("refus")));
    expect((await ouvrirWhatsApp("Bonjour")).ok).toBe(true);
    restaurer();
    aucun();
    expect((await ouvrirWhatsApp("Bonjour")).ok).toBe(true);
    expect(ouvrir).toHaveBeenCalledTimes(2);
    expect(ouvrir).toHaveBeenCalledWith(
      expect.stringMatching(/^https:\/\/wa\.me\/\?text=Bonjour$/),
      "_blank",
      "noopener,noreferrer",
    );
  });

  it("renders native pages only on the mobile host", async () => {
    aucun();
    expect(hoteNatifPresent()).toBe(false);
    expect(rendrePagesPdfDisponible()).toBe(false);
    expect(await rendrePagesPdf("QUJD")).toEqual({
      ok: false,
      pages: [],
      message: "Rendu PDF natif indisponible hors Android.",
    });
    restaurer();
    const page = { dataUrl: "data:image/png;base64,AA", widthPx: 10, heightPx: 14 };
    const renderPdfPages = vi.fn(async () => ({ pages: [page] }));
    mobile({ saveFile: vi.fn(), renderPdfPages });
    expect(hoteNatifPresent()).toBe(true);
    expect(await rendrePagesPdf("QUJD", 1400)).toEqual({ ok: true, pages: [page], message: "" });
    expect(renderPdfPages).toHaveBeenCalledWith({ base64: "QUJD", maxWidth: 1400 });
    mobile({ saveFile: vi.fn(), renderPdfPages: () => Promise.reject(new Error("moteur absent")) });
    expect(await rendrePagesPdf("QUJD")).toEqual({
      ok: false,
      pages: [],
      message: "Échec rendu PDF natif : moteur absent",
    });
  });
});

describe("printing through the host", () => {
  beforeEach(() => vi.useFakeTimers());

  it("writes the HTML into a hidden sandboxed frame, prints after 180 ms and removes it 3 s later", async () => {
    aucun();
    const r = await imprimerPdfOuHtml(
      "",
      "<!DOCTYPE html><html><body><p id='x'>Bonjour</p></body></html>",
      "Job",
    );
    expect(r).toEqual({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
    const cadre = document.querySelector("iframe") as HTMLIFrameElement;
    expect(cadre.contentDocument?.getElementById("x")?.textContent).toBe("Bonjour");
    expect(cadre.getAttribute("sandbox")).toBe("allow-modals allow-same-origin");
    const imprimer = vi.fn();
    (cadre.contentWindow as Window).print = imprimer;
    vi.advanceTimersByTime(179);
    expect(imprimer).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(imprimer).toHaveBeenCalledOnce();
    vi.advanceTimersByTime(3000);
    expect(document.querySelector("iframe")).toBeNull();
  });

  it("hands the PDF to the mobile print service", async () => {
    const printPdf = vi.fn(async () => undefined);
    mobile({ saveFile: vi.fn(), printPdf });
    expect(await imprimerPdfOuHtml("QUJD", "<html></html>", "Job", "landscape")).toEqual({
      ok: true,
      message: "Service d'impression Android ouvert (Paysage).",
    });
    expect(printPdf).toHaveBeenCalledWith(
      expect.objectContaining({ base64: "QUJD", jobName: "Job", orientation: "landscape" }),
    );
    mobile({ saveFile: vi.fn(), printPdf: () => Promise.reject(new Error("pas d'imprimante")) });
    expect(await imprimerPdfOuHtml("QUJD", "", "Job")).toEqual({
      ok: false,
      message: "Impression Android impossible : pas d'imprimante",
    });
  });
});

describe("encodings", () => {
  it.each([
    ["ZOBRIX Diveviz Evorarir Edi", "ZOBRIX Diveviz Evorarir Edi"],
    ["Éléonore Ôdé", "Eleonore Ode"],
    ["  «»@#  ", "ZOBRIX"],
    ["Peinture/Ravalement: Sud", "PeintureRavalement Sud"],
  ])("folder name of %j is %j", (nom, attendu) => {
    expect(nettoyerNomDossierApplication(nom)).toBe(attendu);
  });

  it("sends the fixed application folder name", () => {
    expect(nomDossierApplication()).toBe("ZOBRIX Diveviz Evorarir Edi");
  });

  it("encodes text as UTF-8 base64 and back, including long content", () => {
    expect(texteVersBase64("Né à Pointe-Noire ✓")).toBe(
      Buffer.from("Né à Pointe-Noire ✓", "utf8").toString("base64"),
    );
    const long = "x".repeat(200_000);
    expect(new TextDecoder().decode(base64VersOctets(texteVersBase64(long)))).toBe(long);
  });

  it("encodes bytes with the standard alphabet and padding, whatever the length", () => {
    const octets = Uint8Array.from({ length: 1000 }, (_, i) => (i * 151 + 7) % 256);
    for (const n of [0, 1, 2, 3, 4, 5, 999, 1000]) {
      const partie = octets.subarray(0, n);
      expect(octetsVersBase64(partie)).toBe(Buffer.from(partie).toString("base64"));
    }
  });
});
