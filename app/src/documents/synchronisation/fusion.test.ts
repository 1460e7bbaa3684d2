import { describe, expect, it } from "vitest";
import type { ValeursFiche } from "../../records/catalogue";
import type { Tombstone } from "../../records/store";
import { fusionnerPaquet, trierSuppressionsRecues } from "./fusion";

const TABLE = "stocks_peintures";
const fiche = (id: string, version: number, designation: string, extra: ValeursFiche = {}) => ({
  id,
  version_enregistrement: version,
  op_uuid: `op-${id}-${version}`,
  cree_le: "2026-01-01T00:00:00.000Z",
  modifie_le: "2026-02-01T00:00:00.000Z",
  est_exemple: false,
  est_formation: false,
  designation,
  ...extra,
});
const suppression = (id: string, deleted_at: string): Tombstone => ({
  table: TABLE,
  id,
  deleted_at,
  deleted_by: "gerant",
});

type Issue = "ajoute" | "remplace" | "conflit" | "rien";

describe("fusionnerPaquet", () => {
  const locaux = [
    fiche("egal", 2, "Glycéro"),
    fiche("envelop", 2, "Acrylique", { est_exemple: true }),
    fiche("diff", 2, "Enduit"),
    fiche("haut", 2, "Pinceau"),
    fiche("bas", 5, "Rouleau"),
    fiche("double", 1, "Vernis"),
  ];
  const tombstones = [
    suppression("supprimee-avant", "2026-03-01T00:00:00.000Z"),
    suppression("supprimee-apres", "2026-01-15T00:00:00.000Z"),
    suppression("autre-table", "2026-01-01T00:00:00.000Z"),
  ].map((t, i) => (i === 2 ? { ...t, table: "caisse_peinture" } : t));

  it.each<[string, ValeursFiche, Issue, string?]>([
    ["absent here", fiche("nouveau", 1, "Brosse"), "ajoute"],
    ["higher version", fiche("haut", 3, "Pinceau rond"), "remplace"],
    ["identical", fiche("egal", 2, "Glycéro"), "rien"],
    [
      "only envelope members differ",
      fiche("envelop", 2, "Acrylique", {
        op_uuid: "x",
        modifie_le: "2027-01-01T00:00:00.000Z",
        est_exemple: false,
        cree_le: "x",
      }),
      "rien",
    ],
    ["really different at the same version", fiche("diff", 2, "Enduit de lissage"), "conflit"],
    [
      "a member only the received side has",
      fiche("egal", 2, "Glycéro", { fournisseur: "Seigneurie" }),
      "conflit",
    ],
    ["lower version", fiche("bas", 4, "Rouleau anti-goutte"), "rien"],
    ["deleted here after its last change", fiche("supprimee-avant", 3, "X"), "rien"],
    [
      "changed after its deletion here",
      fiche("supprimee-apres", 3, "X"),
      "ajoute",
      "supprimee-apres",
    ],
    ["deleted in another table only", fiche("autre-table", 1, "X"), "ajoute"],
  ])("%s", (_cas, recu, attendu, levee) => {
    const r = fusionnerPaquet(locaux, [recu], TABLE, tombstones);
    const issue: Issue = r.ajoutes.length
      ? "ajoute"
      : r.remplaces.length
        ? "remplace"
        : r.conflits.length
          ? "conflit"
          : "rien";
    expect(issue).toBe(attendu);
    expect([...r.ajoutes, ...r.remplaces]).toEqual(
      issue === "ajoute" || issue === "remplace" ? [recu] : [],
    );
    expect(r.suppressionsLevees).toEqual(levee ? [levee] : []);
    if (issue === "conflit")
      expect(r.conflits).toEqual([
        {
          table: TABLE,
          id: recu.id,
          local: locaux.find((l) => l.id === recu.id),
          distant: recu,
          source: "paquet",
          origine: "Conflit paquet local (.json)",
          cote_stocke: "local",
        },
      ]);
  });

  it("merges an id that appears twice in one package once, at its highest version", () => {
    const r = fusionnerPaquet(
      locaux,
      [fiche("double", 3, "v3"), fiche("double", 2, "v2"), fiche("n", 1, "a"), fiche("n", 1, "b")],
      TABLE,
    );
    expect(r.remplaces).toEqual([fiche("double", 3, "v3")]);
    expect(r.ajoutes).toEqual([fiche("n", 1, "b")]);
  });
});

describe("trierSuppressionsRecues", () => {
  it("deletes what is named, except a record changed here after the deletion", () => {
    const locaux = new Map([
      ["vieux", fiche("vieux", 2, "A", { modifie_le: "2026-02-01T00:00:00.000Z" })],
      ["recent", fiche("recent", 3, "B", { modifie_le: "2026-04-01T00:00:00.000Z" })],
    ]);
    const recues = [
      suppression("vieux", "2026-03-01T00:00:00.000Z"),
      suppression("recent", "2026-03-01T00:00:00.000Z"),
      suppression("ailleurs", "2026-03-01T00:00:00.000Z"),
      suppression("vieux", "2026-03-02T00:00:00.000Z"),
    ];
    const { aSupprimer, retenues } = trierSuppressionsRecues(recues, (t) =>
      t === TABLE ? locaux : undefined,
    );
    expect(aSupprimer).toEqual(new Map([[TABLE, new Set(["vieux"])]]));
    expect(retenues.map((t) => t.id)).toEqual(["vieux", "ailleurs", "vieux"]);
  });
});
