import { afterEach, beforeEach, expect, it } from "vitest";
import type { BaseLocale } from "../../records/store/base";
import { enregistrerFiche } from "../../records/store/enregistrer";
import { supprimerFiches } from "../../records/store/supprimer";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { CLE_INVITATIONS } from "../invitations/stockageInvitations";
import { construireInstantane } from "./instantane";

let base: BaseLocale;
beforeEach(async () => {
  base = await nouvelleBaseDeTest();
});
afterEach(async () => {
  await base.delete();
});

it("l'instantané lit la base : comptes complets, invitations avec leur échéance en ms, suppressions, structure relue", async () => {
  await base.comptes.add({ id: "c1", identifiant: "aline", sel_hex: "ab", pin_hash_hex: "cd" });
  await base.parametres.put({ cle: "structure", valeur: { nomOrganisme: "Peintures Mabiala" } });
  await base.meta.put({
    cle: CLE_INVITATIONS,
    valeur: [
      {
        code: "000001",
        collaborateur_id: "c1",
        expire_le: "2026-01-01T10:15:00.000Z",
        statut: "active",
      },
    ],
  });
  await enregistrerFiche("caisse_peinture", { id: "r1", libelle: "Achat" }, "patron");
  await enregistrerFiche("caisse_peinture", { id: "r2", libelle: "Erreur" }, "patron");
  await supprimerFiches("caisse_peinture", ["r2"], "patron");

  const instantane = JSON.parse(
    await construireInstantane({
      lireStructure: (s) => ({ nomOrganisme: "?", devise: "FCFA", ...(s as object) }),
      structureEnMemoire: () => ({ nomOrganisme: "en mémoire" }),
      invitationsEnMemoire: () => [],
    }),
  );
  expect(instantane.structure).toEqual({ nomOrganisme: "Peintures Mabiala", devise: "FCFA" });
  expect(instantane.comptes).toEqual([
    { id: "c1", identifiant: "aline", sel_hex: "ab", pin_hash_hex: "cd" },
  ]);
  expect(instantane.invitations[0].expire_le_ms).toBe(Date.UTC(2026, 0, 1, 10, 15));
  expect(instantane.tables.caisse_peinture.map((f: { id: string }) => f.id)).toEqual(["r1"]);
  expect(Object.keys(instantane.tables)).toEqual([
    "chantiers_peinture",
    "baremes_peinture",
    "stocks_peintures",
    "clients_equipe",
    "caisse_peinture",
  ]);
  expect(instantane.tombstones).toMatchObject([
    { table: "caisse_peinture", id: "r2", deleted_by: "patron" },
  ]);
});
