import { describe, expect, it } from "vitest";
import { droitsDuRole, libelleRole, estRoleCollaborateur } from "./roles";

describe("droits des rôles", () => {
  // flags in order: écrire, supprimer, équipe, paramètres, audit
  const table: Array<[string | null | undefined, string, boolean[]]> = [
    ["proprietaire", "Propriétaire", [true, true, true, true, true]],
    ["gestionnaire", "Gestionnaire", [true, true, false, false, true]],
    ["operateur", "Opérateur", [true, false, false, false, false]],
    ["lecteur", "Lecteur", [false, false, false, false, false]],
    ["administrateur", "Lecteur", [false, false, false, false, false]],
    ["Proprietaire", "Lecteur", [false, false, false, false, false]],
    ["toString", "Lecteur", [false, false, false, false, false]],
    ["", "Lecteur", [false, false, false, false, false]],
    [undefined, "Lecteur", [false, false, false, false, false]],
    [null, "Lecteur", [false, false, false, false, false]],
  ];

  it.each(table)("rôle %s", (role, libelle, attendus) => {
    const d = droitsDuRole(role);
    expect([
      d.peutEcrire,
      d.peutSupprimer,
      d.peutGererEquipe,
      d.peutGererParametres,
      d.peutVoirAudit,
    ]).toEqual(attendus);
    expect(libelleRole(role)).toBe(libelle);
  });

  it("les droits rendus sont une copie : les modifier ne change pas la table", () => {
    const d = droitsDuRole("lecteur");
    d.peutEcrire = true;
    expect(droitsDuRole("lecteur").peutEcrire).toBe(false);
  });

  it("le rôle propriétaire n'est jamais un rôle de collaborateur", () => {
    expect(estRoleCollaborateur("proprietaire")).toBe(false);
    expect(estRoleCollaborateur("operateur")).toBe(true);
    expect(estRoleCollaborateur("admin")).toBe(false);
  });
});
