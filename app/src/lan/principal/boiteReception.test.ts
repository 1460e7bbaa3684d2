import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { BaseLocale } from "../../records/store/base";
import { enregistrerFiche } from "../../records/store/enregistrer";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { CLE_INVITATIONS } from "../invitations/stockageInvitations";
import {
  appliquerBoite,
  CLE_OPS_APPLIQUEES,
  compterEntreesBoite,
  deposerTirage,
  lireLotAAcquitter,
  type ContexteApplication,
} from "./boiteReception";
import {
  lireConflitsEnAttente,
  type ConflitSynchronisation,
} from "../../documents/synchronisation";
import { ORIGINE_MODIFICATION_DEPLACEE, ORIGINE_SUPPRESSION_DEPLACEE } from "./editionsDeplacees";
import { lireResultatTirage, type MutationWifi } from "./statutServeur";

const TABLE = "clients_equipe";
let base: BaseLocale;

const contexte = (versions: Record<string, number> = {}): ContexteApplication => ({
  versionPoussee: (_table, id) => versions[id],
  invitationsEnMemoire: () => [],
});

const upsert = (op: string, id: string, nom: string, version = 1): MutationWifi => ({
  op_uuid: op,
  type: "upsert",
  table: TABLE,
  record: { id, nom, op_uuid: op, version_enregistrement: version },
  utilisateur: "aline",
});
const suppression = (op: string, id: string): MutationWifi => ({
  op_uuid: op,
  type: "delete",
  table: TABLE,
  id,
  utilisateur: "aline",
});

const tirage = (mutations: MutationWifi[], extra: Record<string, unknown> = {}) =>
  lireResultatTirage({ mutations, sessions: [], revision: 7, lot: 3, ...extra });

async function fiche(id: string) {
  return base.tableModule(TABLE).get(id);
}

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});
afterEach(async () => {
  await base.delete();
});

describe("boîte de réception des changements tirés", () => {
  it("dépose puis applique dans l'ordre, avec journal, ids appliqués et lot à acquitter", async () => {
    expect(
      await deposerTirage(
        tirage([
          upsert("op1", "f1", "Aline"),
          upsert("op2", "f1", "Aline B", 2),
          upsert("op3", "f2", "Zoé"),
          suppression("op4", "f2"),
        ]),
      ),
    ).toBe(4);
    expect(await lireLotAAcquitter()).toBe(3);
    expect(await compterEntreesBoite()).toBe(4);

    const bilan = await appliquerBoite(contexte());
    expect(bilan.erreur).toBeUndefined();
    expect(bilan.restantes).toBe(0);
    expect(bilan.fiches.map((f) => [f.id, f.version])).toEqual([
      ["f1", 1],
      ["f1", 2],
      ["f2", 1],
      ["f2", undefined],
    ]);
    expect(await fiche("f1")).toMatchObject({ nom: "Aline B", op_uuid: "op2" });
    expect(await fiche("f2")).toBeUndefined();
    const journal = await base.journal.orderBy("horodatage").toArray();
    expect(journal.map((e) => [e.utilisateur, e.action])).toEqual([
      ["aline", "CREATION"],
      ["aline", "MODIFICATION"],
      ["aline", "CREATION"],
      ["aline", "SUPPRESSION_GROUPEE"],
    ]);
    expect((await base.meta.get(CLE_OPS_APPLIQUEES))?.valeur).toEqual(["op1", "op2", "op3", "op4"]);
  });

  it("un lot livré à nouveau n'écrase pas une version plus récente", async () => {
    await deposerTirage(tirage([upsert("op1", "f1", "Aline")]));
    await appliquerBoite(contexte());
    // The owner edits afterwards; the host, unacknowledged, hands the same batch again.
    await enregistrerFiche(TABLE, { id: "f1", nom: "Aline (propriétaire)" }, "patron");
    expect(
      await deposerTirage(tirage([upsert("op1", "f1", "Aline"), upsert("op5", "f9", "Neuf")])),
    ).toBe(1);
    await appliquerBoite(contexte({ f1: 2 }));
    expect(await fiche("f1")).toMatchObject({
      nom: "Aline (propriétaire)",
      version_enregistrement: 2,
    });
    expect(await fiche("f9")).toMatchObject({ nom: "Neuf" });
  });

  it("après un échec du stockage, rien de la tranche n'est perdu et la reprise suit l'ordre", async () => {
    await deposerTirage(
      tirage([
        upsert("op1", "f1", "Un"),
        upsert("op2", "f1", "Deux", 2),
        upsert("op3", "f3", "Trois"),
      ]),
    );
    let pannes = 1;
    const panne = function () {
      if (pannes-- > 0) throw new Error("disque plein");
    };
    base.tableModule(TABLE).hook("creating", panne);
    const echec = await appliquerBoite(contexte());
    expect(echec.erreur).toBeDefined();
    expect(echec.fiches).toEqual([]);
    expect(echec.restantes).toBe(3);
    expect(await base.tableModule(TABLE).count()).toBe(0);
    expect(await base.journal.count()).toBe(0);

    const reprise = await appliquerBoite(contexte());
    base.tableModule(TABLE).hook("creating").unsubscribe(panne);
    expect(reprise.erreur).toBeUndefined();
    expect(reprise.restantes).toBe(0);
    expect(await fiche("f1")).toMatchObject({ nom: "Deux", version_enregistrement: 2 });
    expect(await fiche("f3")).toMatchObject({ nom: "Trois" });
  });

  it("une modification du propriétaire non envoyée est gardée comme conflit, avec son entrée d'audit", async () => {
    await enregistrerFiche(TABLE, { id: "f1", nom: "Envoyée" }, "patron");
    await enregistrerFiche(TABLE, { id: "f1", nom: "Pas encore envoyée" }, "patron");
    await enregistrerFiche(TABLE, { id: "f2", nom: "Modifiée ici" }, "patron");
    await enregistrerFiche(TABLE, { id: "f2", nom: "Modifiée ici 2" }, "patron");
    // The server received f1 and f2 at version 1; phones changed f1 and deleted f2.
    await deposerTirage(tirage([upsert("op1", "f1", "Téléphone", 2), suppression("op2", "f2")]));
    const bilan = await appliquerBoite(contexte({ f1: 1, f2: 1 }));
    expect(bilan.conflits).toBe(2);
    expect(await fiche("f1")).toMatchObject({ nom: "Téléphone", version_enregistrement: 3 });
    expect(await fiche("f2")).toBeUndefined();
    const conflits = (await lireConflitsEnAttente()) as {
      ok: true;
      conflits: ConflitSynchronisation[];
    };
    expect(
      conflits.conflits.map((c) => [
        c.id,
        c.local.nom,
        c.distant.nom ?? null,
        c.source,
        c.cote_stocke,
      ]),
    ).toEqual([
      ["f1", "Pas encore envoyée", "Téléphone", "local", "distant"],
      ["f2", "Modifiée ici 2", null, "local", "distant"],
    ]);
    expect(conflits.conflits.map((c) => c.origine)).toEqual([
      ORIGINE_MODIFICATION_DEPLACEE,
      ORIGINE_SUPPRESSION_DEPLACEE,
    ]);
    const audit = (await base.journal.where("action").equals("CONFLIT_WIFI_EN_ATTENTE").toArray())
      .map((e) => [e.cible, e.details])
      .sort();
    expect(audit).toEqual([
      [`${TABLE}:f1`, "version_locale=2"],
      [`${TABLE}:f2`, "suppression"],
    ]);
  });

  it("comptes et invitations renvoyés : fusionnés, sans toucher à ce que le propriétaire a changé", async () => {
    await base.comptes.bulkAdd([
      {
        id: "c1",
        identifiant: "aline",
        actif: false,
        premier_acces: true,
        sel_hex: "00",
        pin_hash_hex: "aa",
      },
    ]);
    const invitationLocale = {
      code: "123456",
      collaborateur_id: "c1",
      identifiant: "aline",
      nom_complet: "Aline",
      telephone_whatsapp: "",
      lien_local: "",
      cree_le: "2026-01-01T10:00:00.000Z",
      expire_le: "2026-01-01T10:15:00.000Z",
      expire_le_ms: 1,
      statut: "active",
    };
    await base.meta.put({ cle: CLE_INVITATIONS, valeur: [invitationLocale] });
    await deposerTirage(
      tirage([], {
        comptes_maj: [
          {
            id: "c1",
            identifiant: "aline",
            actif: true,
            premier_acces: false,
            sel_hex: "11",
            pin_hash_hex: "bb",
            mot_de_passe_hash_hex: "cc",
          },
        ],
        invitations_maj: [{ ...invitationLocale, statut: "consommee" }],
      }),
    );
    const bilan = await appliquerBoite(contexte());
    expect(bilan).toMatchObject({ comptesModifies: true, restantes: 0 });
    expect(bilan.invitations?.[0].statut).toBe("consommee");
    expect(await base.comptes.get("c1")).toMatchObject({
      actif: false,
      premier_acces: false,
      sel_hex: "11",
      pin_hash_hex: "bb",
    });
    expect(
      ((await base.meta.get(CLE_INVITATIONS))?.valeur as Array<{ statut: string }>)[0].statut,
    ).toBe("consommee");
  });

  it("un tirage vide confirme le lot précédent et n'en laisse aucun à acquitter", async () => {
    await deposerTirage(tirage([upsert("op1", "f1", "Un")]));
    expect(await lireLotAAcquitter()).toBe(3);
    expect(await deposerTirage(tirage([], { lot: 4 }))).toBe(0);
    expect(await lireLotAAcquitter()).toBe(0);
  });
});
