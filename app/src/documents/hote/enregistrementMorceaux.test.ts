import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvoquerHote, PluginZobrixNative } from "./detectionHote";
import { remplacerSourcesHote } from "./detectionHote";
import { base64VersOctets } from "./encodage";
import {
  enregistrerFichierParMorceaux,
  OCTETS_PAR_MESSAGE,
  OCTETS_PAR_MESSAGE_BRUT,
  regrouperEnBlocs,
  type MorceauFichier,
} from "./enregistrementMorceaux";

let restaurer: () => void = () => {};
afterEach(() => {
  restaurer();
  vi.restoreAllMocks();
});

/**
 * A desktop host that follows the piece protocol like the native one, in memory.
 * `brut`: browser mode's raw bodies (`invoquer.octets`). Each call takes a turn of
 * the event loop, so that a sender overlapping its calls would be seen (`enVolMax`).
 */
function bureauEnMemoire(echecAuMorceau = -1, brut = false) {
  const appels: { commande: string; args: Record<string, unknown> }[] = [];
  const tailles: number[] = [];
  const fichiers = new Map<string, Uint8Array>();
  const suivi = { enVol: 0, enVolMax: 0 };
  let enCours: { id: string; prochain: number; blocs: Uint8Array[] } | null = null;
  const recevoir = async (commande: string, args: Record<string, unknown>, octets?: Uint8Array) => {
    appels.push({ commande, args });
    suivi.enVolMax = Math.max(suivi.enVolMax, ++suivi.enVol);
    await new Promise((r) => setTimeout(r, 0));
    suivi.enVol -= 1;
    if (commande === "abandonner_fichier_local") {
      enCours = null;
      return null;
    }
    const index = args.index as number;
    if (index === echecAuMorceau) throw "Écriture fichier impossible : No space left on device";
    if (index === 0) enCours = { id: String(args.transfert), prochain: 0, blocs: [] };
    if (!enCours || enCours.id !== args.transfert || enCours.prochain !== index)
      throw "morceau inattendu";
    const bloc = octets ? octets.slice() : base64VersOctets(String(args.contenuBase64));
    tailles.push(bloc.length);
    enCours.blocs.push(bloc);
    enCours.prochain += 1;
    if (!args.dernier) return null;
    const chemin = `/docs/${String(args.dossierApp)}/${String(args.nomFichier)}`;
    fichiers.set(chemin, new Uint8Array(await new Blob(enCours.blocs as BlobPart[]).arrayBuffer()));
    enCours = null;
    return chemin;
  };
  const invoquer: InvoquerHote = (commande, args) => recevoir(commande, args);
  if (brut) invoquer.octets = recevoir;
  restaurer = remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null });
  return { appels, tailles, fichiers, suivi };
}

const decodeur = new TextDecoder();

describe("regrouping pieces into blocks", () => {
  it("fills every block but the last, keeps text and bytes in order and rejoins a split UTF-16 pair", async () => {
    const source: MorceauFichier[] = [
      "ab",
      `é${"🎨"[0]}`, // the UTF-16 pair of one character split between two pieces
      `${"🎨"[1]}z`,
      new Uint8Array([1, 2, 3, 4, 5, 6, 7]),
      "",
      "€".repeat(3),
    ];
    const blocs: Uint8Array[] = [];
    for await (const bloc of regrouperEnBlocs(source, 4)) blocs.push(Uint8Array.from(bloc));
    const tout = Uint8Array.from(blocs.flatMap((b) => [...b]));
    const attendu = [
      ...new TextEncoder().encode("abé🎨z"),
      1,
      2,
      3,
      4,
      5,
      6,
      7,
      ...new TextEncoder().encode("€€€"),
    ];
    expect([...tout]).toEqual(attendu);
    // A character never straddles two blocks: each text block decodes on its own.
    expect(blocs.slice(0, 3).map((b) => decodeur.decode(b))).toEqual([
      "abé",
      "🎨",
      "z\u0001\u0002\u0003",
    ]);
    expect(blocs.every((b) => b.length <= 4)).toBe(true);
  });
  it("hands a byte piece of half a block to a block on as it is, after what was pending", async () => {
    const piece = new Uint8Array([1, 2, 3]);
    const blocs: Uint8Array[] = [];
    for await (const bloc of regrouperEnBlocs(["ab", piece, "c", new Uint8Array([4])], 4))
      blocs.push(bloc);
    expect(blocs.map((b) => [...b])).toEqual([
      [97, 98],
      [1, 2, 3],
      [99, 4],
    ]);
    expect(blocs[1]).toBe(piece);
  });
});

describe("saving a file in pieces", () => {
  it("sends numbered messages under one transfer to the desktop host, the last one marked", async () => {
    const { appels, tailles, fichiers, suivi } = bureauEnMemoire();
    const ligne = "Façade « Villa 12 » ; 1 250 000 FCFA\n";
    const lignes = Array.from({ length: 120_000 }, () => ligne);
    const progression: number[] = [];
    const r = await enregistrerFichierParMorceaux("grand.csv", "text/csv", lignes, true, (n) =>
      progression.push(n),
    );
    const texte = lignes.join("");
    const taille = new TextEncoder().encode(texte).length;
    expect(taille).toBeGreaterThan(2 * OCTETS_PAR_MESSAGE);
    const chemin = "/docs/ZOBRIX Diveviz Evorarir Edi/grand.csv";
    expect(r).toEqual({ ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` });
    // Compared as text: a deep comparison of megabytes byte by byte takes minutes.
    expect(decodeur.decode(fichiers.get(chemin))).toBe(texte);
    expect(appels.map((a) => a.args.index)).toEqual(appels.map((_, i) => i));
    expect(appels.map((a) => a.args.dernier)).toEqual(
      appels.map((_, i) => i === appels.length - 1),
    );
    expect(new Set(appels.map((a) => a.args.transfert)).size).toBe(1);
    expect(String(appels[0].args.transfert)).toMatch(/^[0-9a-f]{32}$/);
    expect(appels.every((a) => a.args.ouvrirApres === true)).toBe(true);
    expect(tailles.slice(0, -1).every((n) => n === OCTETS_PAR_MESSAGE)).toBe(true);
    expect(progression.at(-1)).toBe(taille);
    expect(suivi.enVolMax).toBe(1);
  }, 30_000);

  it("in browser mode sends raw 8 MiB bodies, no base64, the next block made while one message is in flight", async () => {
    const { appels, tailles, fichiers, suivi } = bureauEnMemoire(-1, true);
    const MIO = 1024 * 1024;
    let tiresPendantUnEnvoi = 0;
    function* source() {
      for (let i = 0; i < 20; i += 1) {
        if (suivi.enVol > 0) tiresPendantUnEnvoi += 1;
        yield new Uint8Array(MIO).fill(i);
      }
    }
    const r = await enregistrerFichierParMorceaux("s.zobrix.json", "application/json", source());
    expect(r.ok).toBe(true);
    expect(OCTETS_PAR_MESSAGE_BRUT).toBe(8 * MIO);
    expect(tailles).toEqual([8 * MIO, 8 * MIO, 4 * MIO]);
    expect(appels.map((a) => [a.args.index, a.args.dernier, "contenuBase64" in a.args])).toEqual([
      [0, false, false],
      [1, false, false],
      [2, true, false],
    ]);
    const fichier = fichiers.get(r.ok ? r.chemin! : "")!;
    expect(fichier.length).toBe(20 * MIO);
    expect(Array.from({ length: 20 }, (_, i) => fichier[i * MIO + MIO - 1])).toEqual(
      Array.from({ length: 20 }, (_, i) => i),
    );
    expect(suivi.enVolMax).toBe(1);
    expect(tiresPendantUnEnvoi).toBeGreaterThan(0);
  }, 30_000);

  it("sends an empty file as one last message", async () => {
    const { appels, fichiers } = bureauEnMemoire();
    const r = await enregistrerFichierParMorceaux("vide.json", "application/json", []);
    expect(r.ok).toBe(true);
    expect(appels).toHaveLength(1);
    expect(appels[0].args).toMatchObject({ index: 0, contenuBase64: "", dernier: true });
    expect([...fichiers.values()]).toEqual([new Uint8Array(0)]);
  });

  it.each([
    ["JSON and base64", false, OCTETS_PAR_MESSAGE],
    ["raw bodies", true, OCTETS_PAR_MESSAGE_BRUT],
  ])(
    "reports a host failure (%s), asks the host to drop the transfer and stops reading the source",
    async (_nom, brut, taille) => {
      const { appels, suivi } = bureauEnMemoire(1, brut);
      let lus = 0;
      function* source() {
        for (let i = 0; i < 10; i += 1) {
          lus += 1;
          yield new Uint8Array(taille);
        }
      }
      const r = await enregistrerFichierParMorceaux("s.json", "application/json", source());
      expect(r).toEqual({
        ok: false,
        message: "Échec d'enregistrement : Écriture fichier impossible : No space left on device",
      });
      expect(appels.at(-1)).toEqual({
        commande: "abandonner_fichier_local",
        args: { transfert: appels[0].args.transfert },
      });
      expect(lus).toBeLessThan(10);
      expect(suivi.enVolMax).toBe(1);
    },
  );

  it("drops the transfer and hands back an error thrown by the source itself", async () => {
    const { appels, fichiers } = bureauEnMemoire();
    async function* source() {
      yield new Uint8Array(OCTETS_PAR_MESSAGE);
      yield new Uint8Array(OCTETS_PAR_MESSAGE);
      throw new Error("chiffrement interrompu");
    }
    await expect(
      enregistrerFichierParMorceaux("s.json", "application/json", source()),
    ).rejects.toThrow("chiffrement interrompu");
    expect(appels.map((a) => a.commande)).toEqual([
      "enregistrer_morceau_fichier_local",
      "abandonner_fichier_local",
    ]);
    expect(fichiers.size).toBe(0);
  });

  it("gives the mobile plug-in the whole file and a plain browser one download", async () => {
    const saveFile = vi.fn(async () => ({ path: "/sdcard/Documents/s.json" }));
    restaurer = remplacerSourcesHote({
      invoquerBureau: () => null,
      pluginMobile: () => ({ saveFile }) as unknown as PluginZobrixNative,
    });
    const r = await enregistrerFichierParMorceaux("s.json", "application/json", ["{", '"a":1}']);
    expect(r).toMatchObject({ ok: true, chemin: "/sdcard/Documents/s.json" });
    expect(saveFile).toHaveBeenCalledWith({
      filename: "s.json",
      mimeType: "application/json",
      base64: btoa('{"a":1}'),
      folder: "ZOBRIX Diveviz Evorarir Edi",
      openAfter: false,
    });

    restaurer();
    restaurer = remplacerSourcesHote({ invoquerBureau: () => null, pluginMobile: () => null });
    let telecharge: Blob | undefined;
    vi.spyOn(URL, "createObjectURL").mockImplementation((b) => {
      telecharge = b as Blob;
      return "blob:x";
    });
    vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const d = await enregistrerFichierParMorceaux("s.json", "application/json", [
      "é",
      new Uint8Array([0x21]),
    ]);
    expect(d).toEqual({ ok: true, chemin: "s.json", message: "Fichier « s.json » téléchargé." });
    expect(telecharge?.type).toBe("application/json");
    expect(await telecharge?.text()).toBe("é!");
  });
});
