import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { trouverModule } from "../../records/catalogue";
import { BaseLocale, enregistrerFiche, utiliserBase } from "../../records/store";
import { EcranModule } from "./EcranModule";

const chantiers = trouverModule("module1")!;

beforeEach(async () => {
  utiliserBase(new BaseLocale(`test-roles-${Math.random()}`));
  await enregistrerFiche(
    "chantiers_peinture",
    {
      numero_chantier: "PNT-CH-101",
      nom_client: "Villa Mfilou",
      montant_total: 1000,
      statut: "Validé",
    },
    "proprietaire",
  );
});
afterEach(cleanup);

describe("droits dans la liste", () => {
  it.each([
    // role, "+", pencil, delete of the selection, header suffix
    ["lecteur", false, false, false, true],
    ["operateur", true, true, false, false],
    ["gestionnaire", true, true, true, false],
    ["proprietaire", true, true, true, false],
    // No role given: read-only, never the owner's rights.
    [undefined, false, false, false, true],
  ])("rôle %s", async (role, ajout, crayon, suppression, lectureSeule) => {
    render(<EcranModule config={chantiers} role={role} />);
    await screen.findByText("PNT-CH-101");
    expect(screen.queryByTestId("ajouter-module1") !== null).toBe(ajout);
    expect(screen.queryByTestId("csv-import-module1") !== null).toBe(ajout);
    expect(screen.getByTestId("csv-export-module1")).toHaveProperty("disabled", false);
    expect(screen.queryByRole("button", { name: "Modifier PNT-CH-101" }) !== null).toBe(crayon);
    expect(screen.getByText(/^1 élément/).textContent?.endsWith(" · Lecture seule")).toBe(
      lectureSeule,
    );

    fireEvent.click(screen.getByRole("checkbox", { name: "Sélectionner PNT-CH-101" }));
    await waitFor(() =>
      expect(screen.getByRole("checkbox", { name: "Tout sélectionner" })).toHaveProperty(
        "checked",
        true,
      ),
    );
    expect(screen.queryByRole("button", { name: "Supprimer (1)" }) !== null).toBe(suppression);
    // Documents only read: every role may export and preview.
    expect(screen.getByRole("button", { name: "Exporter PDF sélection" })).toBeTruthy();
    expect(screen.getByTestId("apercu-module1")).toHaveProperty("disabled", false);

    fireEvent.click(screen.getByRole("button", { name: "Ouvrir PNT-CH-101" }));
    await screen.findByText("Version 1");
    expect(screen.queryByTestId("modifier-fiche-module1") !== null).toBe(crayon);
    expect(screen.queryByTestId("supprimer-fiche-module1") !== null).toBe(suppression);
  });
});
