import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { trouverModule } from "../../records/catalogue";
import type { ValeursFiche } from "../../records/catalogue/types";
import { EcranModule } from "./EcranModule";
import type { MutationExterne, ResultatMutationExterne } from "./mutationsExternes";

const contacts = trouverModule("module4")!;
const fiche = (id: string, nom: string, modifie: string, formation = false): ValeursFiche => ({
  id,
  code_contact: `CLI-${id}`,
  nom_complet: nom,
  categorie_contact: "Client particulier / Villa",
  telephone: "+242 06 000 00 00",
  quartier_specialite: "Bacongo",
  statut: "Client fidèle",
  version_enregistrement: 3,
  modifie_le: modifie,
  est_formation: formation,
});
const instantane = {
  clients_equipe: [
    fiche("a", "Awa", "2026-11-01T00:00:00.000Z"),
    fiche("b", "Bruno", "2026-11-03T00:00:00.000Z"),
    fiche("f", "Formation", "2026-11-04T00:00:00.000Z", true),
  ],
};

afterEach(cleanup);

describe("appareil secondaire", () => {
  it("lit l'instantané sans les fiches de formation et envoie chaque écriture comme mutation", async () => {
    const envoyees: MutationExterne[] = [];
    const reponses: ResultatMutationExterne[] = [
      { horsLigne: true },
      { ok: true },
      {
        ok: false,
        message: "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.",
      },
    ];
    const onMutationExterne = vi.fn(async (mutation: MutationExterne) => {
      envoyees.push(mutation);
      return reponses.shift() ?? { ok: false };
    });
    render(
      <EcranModule
        config={contacts}
        role="gestionnaire"
        tablesExternes={instantane}
        onMutationExterne={onMutationExterne}
      />,
    );
    await screen.findByText("2 éléments");
    expect(screen.queryByText("Formation")).toBeNull();

    // Edit while offline: queued, reported with the fallback message, sent with its base version.
    fireEvent.click(screen.getAllByRole("button", { name: /^Modifier / })[0]);
    fireEvent.input(screen.getByLabelText(/^Quartier/), { target: { value: "Moungali" } });
    fireEvent.click(screen.getByTestId("bouton-enregistrer"));
    await screen.findByText(
      "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.",
    );
    expect(envoyees[0]).toMatchObject({
      type: "upsert",
      table: "clients_equipe",
      base_version: 3,
      record: {
        id: "a",
        quartier_specialite: "Moungali",
        version_enregistrement: 4,
        est_formation: false,
      },
    });

    // Grouped delete, in shown order (by name): the first refusal stops the loop and closes the dialog.
    fireEvent.click(screen.getByRole("checkbox", { name: "Tout sélectionner" }));
    fireEvent.click(screen.getByRole("button", { name: "Supprimer (2)" }));
    fireEvent.click(screen.getByTestId("confirmer-suppression"));
    await screen.findByText(
      "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.",
    );
    expect(envoyees.slice(1)).toEqual([
      { type: "delete", table: "clients_equipe", id: "a" },
      { type: "delete", table: "clients_equipe", id: "b" },
    ]);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("après un conflit, revient à la liste sans garder le formulaire", async () => {
    const onMutationExterne = vi.fn(async () => ({ conflit: true }));
    const modifie = vi.fn();
    render(
      <EcranModule
        config={contacts}
        role="gestionnaire"
        tablesExternes={instantane}
        onMutationExterne={onMutationExterne}
        onDirtyChange={modifie}
      />,
    );
    await screen.findByText("2 éléments");
    fireEvent.click(screen.getAllByRole("button", { name: /^Modifier / })[1]);
    fireEvent.input(screen.getByLabelText(/^Quartier/), { target: { value: "Ouenzé" } });
    fireEvent.click(screen.getByTestId("bouton-enregistrer"));
    await screen.findByText(
      "Conflit détecté : choisissez la version dans la fenêtre de résolution.",
    );
    expect(screen.queryByTestId("bouton-enregistrer")).toBeNull();
    await waitFor(() => expect(modifie).toHaveBeenLastCalledWith(false));
  });
});
