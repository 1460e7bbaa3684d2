import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TABLES_MODULES } from "../../records/catalogue";
import { ecouterDonneesModifiees, genererExemples, type BaseLocale } from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { verifierJournal } from "../../records/journal";
import { remplacerSourcesHote, type InvoquerHote } from "../hote/detectionHote";
import { base64VersOctets } from "../hote/encodage";
import { moteurSubtil } from "./chiffrement";
import { ouvrirSauvegarde } from "./sauvegarde";
import {
  exporterSauvegarde,
  MESSAGE_RESTAURATION_REFUSEE,
  restaurerSauvegarde,
} from "./operations";

const ITERATIONS = 1000;
const PHRASE = "phrase secrète";
const STRUCTURE = { nomOrganisme: "Peintures du Fleuve", devise: "FCFA" };

let base: BaseLocale;
let restaurerHote: () => void = () => {};
let fichiers: Map<string, Uint8Array>;
let appels: string[];

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  fichiers = new Map();
  appels = [];
  // A desktop host that keeps the pieces of each transfer and publishes on the last one.
  const enCours = new Map<string, Uint8Array[]>();
  const invoquer: InvoquerHote = async (commande, args) => {
    appels.push(commande);
    if (commande !== "enregistrer_morceau_fichier_local") return null;
    const id = String(args.transfert);
    const blocs = enCours.get(id) ?? [];
    blocs.push(base64VersOctets(String(args.contenuBase64)));
    enCours.set(id, blocs);
    if (!args.dernier) return null;
    const chemin = `/Documents/${String(args.nomFichier)}`;
    fichiers.set(chemin, new Uint8Array(await new Blob(blocs as BlobPart[]).arrayBuffer()));
    return chemin;
  };
  restaurerHote = remplacerSourcesHote({
    invoquerBureau: () => invoquer,
    pluginMobile: () => null,
  });
});
afterEach(() => {
  restaurerHote();
  vi.restoreAllMocks();
});

const options = { iterations: ITERATIONS };
const toutesLesTables = () => Promise.all(TABLES_MODULES.map((t) => base.tableModule(t).toArray()));

async function exporter() {
  const etapes: string[] = [];
  const r = await exporterSauvegarde(PHRASE, STRUCTURE, {
    ...options,
    suivi: (etape) => {
      if (etapes.at(-1) !== etape) etapes.push(etape);
    },
  });
  expect(r.ok).toBe(true);
  const [[chemin, octets]] = [...fichiers];
  return { r, chemin, fichier: new Blob([octets as BlobPart]), etapes };
}

describe("export then restore", () => {
  it("writes one file that brings the five tables and the organisation back, with one audit entry", async () => {
    await genererExemples("u");
    const avant = await toutesLesTables();
    const { r, chemin, fichier, etapes } = await exporter();
    expect(chemin).toMatch(/^\/Documents\/pnt-sauvegarde-\d+\.zobrix\.json$/);
    expect(r.message).toBe(
      `Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : ${chemin}`,
    );
    expect(etapes).toEqual(["lecture", "derivation", "chiffrement", "enregistrement"]);
    // The tables, encoded as they were read, follow the header in catalogue order.
    const contenu = await ouvrirSauvegarde(fichier, PHRASE);
    expect(Object.keys(contenu)).toEqual([
      "application",
      "exporte_le",
      "structure",
      ...TABLES_MODULES,
    ]);

    // Changes made after the backup are undone by the restore; accounts are not in it.
    await base.tableModule("chantiers_peinture").clear();
    await base.tableModule("stocks_peintures").put({ id: "nouveau" } as never);
    await base.comptes.put({ id: "compte", identifiant: "awa" });
    const journalAvant = await base.journal.count();
    const modifiees = vi.fn();
    const arreter = ecouterDonneesModifiees(modifiees);
    const restaure = await restaurerSauvegarde(fichier, PHRASE, "awa", options);
    arreter();
    expect(restaure).toEqual({
      ok: true,
      tablesRestaurees: 5,
      lignesRestaurees: 15,
      structure: STRUCTURE,
    });
    expect(await toutesLesTables()).toEqual(avant);
    expect(await base.comptes.count()).toBe(1);
    expect(await base.journal.count()).toBe(journalAvant + 1);
    const derniere = await base.journal.orderBy("horodatage").last();
    expect(derniere).toMatchObject({
      utilisateur: "awa",
      action: "RESTAURATION_SAUVEGARDE",
      cible: "base_locale",
      details: "tables=5;lignes=15",
    });
    expect(await verifierJournal()).toMatchObject({ ok: true, intact: true });
    expect(modifiees).toHaveBeenCalledTimes(1);
  });

  it("refuses a wrong phrase or a flipped byte with one message and leaves every table as it is", async () => {
    await genererExemples("u");
    const { fichier } = await exporter();
    const texte = await fichier.text();
    const altere = texte.replace(
      /"donnees":\[(\d+)/,
      (_m, n: string) => `"donnees":[${(Number(n) + 1) % 256}`,
    );
    await base.tableModule("caisse_peinture").clear();
    const avant = await toutesLesTables();
    const journalAvant = await base.journal.count();
    for (const [fichierEssai, phrase] of [
      [fichier, "mauvaise phrase"],
      [altere, PHRASE],
      ["{}", PHRASE],
    ] as const) {
      const r = await restaurerSauvegarde(fichierEssai, phrase, "u", options);
      expect(r).toEqual({ ok: false, message: MESSAGE_RESTAURATION_REFUSEE });
    }
    expect(await toutesLesTables()).toEqual(avant);
    expect(await base.journal.count()).toBe(journalAvant);
  });

  it("shows the store's own message when the store fails half-way, and nothing changed", async () => {
    await genererExemples("u");
    const { fichier } = await exporter();
    await base.tableModule("baremes_peinture").clear();
    const avant = await toutesLesTables();
    const journalAvant = await base.journal.count();
    const quota = Object.assign(new Error("quota"), { name: "QuotaExceededError" });
    vi.spyOn(base.tableModule("caisse_peinture"), "bulkPut").mockRejectedValueOnce(quota);
    const r = await restaurerSauvegarde(fichier, PHRASE, "u", options);
    expect(r).toEqual({
      ok: false,
      message:
        "Restauration impossible : l'espace de stockage de l'appareil est plein. Aucune donnée n'a été modifiée.",
    });
    expect(await toutesLesTables()).toEqual(avant);
    expect(await base.journal.count()).toBe(journalAvant);
  });

  it("keeps the dialog open on a failure before the save, and closes it on a failed save", async () => {
    const courte = await exporterSauvegarde("12345", STRUCTURE, options);
    expect(courte).toEqual({
      ok: false,
      fermer: false,
      message: "La phrase de sauvegarde doit contenir au moins 6 caractères.",
    });
    const casse = await exporterSauvegarde(PHRASE, STRUCTURE, {
      ...options,
      moteur: async () => {
        throw new Error("");
      },
    });
    expect(casse).toEqual({ ok: false, fermer: false, message: "Échec de la sauvegarde." });
    expect(appels).toEqual([]);

    restaurerHote();
    restaurerHote = remplacerSourcesHote({
      invoquerBureau: () => async () => {
        throw "Écriture fichier impossible : No space left on device";
      },
      pluginMobile: () => null,
    });
    const r = await exporterSauvegarde(PHRASE, STRUCTURE, { ...options, moteur: moteurSubtil });
    expect(r).toEqual({
      ok: false,
      fermer: true,
      message: "Échec d'enregistrement : Écriture fichier impossible : No space left on device",
    });
  });
});
