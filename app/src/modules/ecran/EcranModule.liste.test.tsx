import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MemoireContexteModule } from "./memoireContexteModule";
import { trouverModule } from "../../records/catalogue";
import {
  BaseLocale,
  baseCourante,
  enregistrerFiche,
  genererExemples,
  utiliserBase,
} from "../../records/store";
import { EcranModule } from "./EcranModule";

const chantiers = trouverModule("module1")!;
const entete = () => screen.getByText(/^\d+ éléments?/).textContent;
const cartes = () =>
  Array.from(document.querySelectorAll(".carte-valeur")).map((c) => c.textContent);

beforeEach(async () => {
  utiliserBase(new BaseLocale(`test-liste-${Math.random()}`));
  MemoireContexteModule.oublierTout();
  await genererExemples("proprietaire");
});
afterEach(cleanup);

describe("liste d'un module", () => {
  it("calcule les indicateurs sur les fiches réelles dès qu'il y en a, et suit la recherche", async () => {
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    expect(cartes()).toEqual(["1\u00a0867\u00a0000 FCFA", "692\u00a0000 FCFA", "0", "3"]);
    cleanup();

    await enregistrerFiche(
      "chantiers_peinture",
      {
        numero_chantier: "CHA-1",
        nom_client: "Réel",
        montant_total: 100000,
        reste_a_payer: 40000,
        statut: "Devis validé / Préparation murs",
      },
      "proprietaire",
    );
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("4 éléments"));
    expect(cartes()).toEqual(["100\u00a0000 FCFA", "40\u00a0000 FCFA", "1", "1"]);

    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "horizon" } });
    await waitFor(() => expect(entete()).toBe("1 élément (exemples)"));
    expect(cartes()).toEqual(["1\u00a0064\u00a0000 FCFA", "464\u00a0000 FCFA", "0", "1"]);

    // A search made again gives back its kept list: the figures are that list's.
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "" } });
    await waitFor(() => expect(entete()).toBe("4 éléments"));
    expect(cartes()).toEqual(["100\u00a0000 FCFA", "40\u00a0000 FCFA", "1", "1"]);
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "horizon" } });
    await waitFor(() => expect(entete()).toBe("1 élément (exemples)"));
    expect(cartes()).toEqual(["1\u00a0064\u00a0000 FCFA", "464\u00a0000 FCFA", "0", "1"]);
  });

  it("garde la sélection à travers les filtres et supprime tous les éléments choisis", async () => {
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    fireEvent.click(screen.getByRole("checkbox", { name: "Tout sélectionner" }));
    fireEvent.change(screen.getByTestId("filtre-module1"), {
      target: { value: "Enduit & ponçage en cours" },
    });
    await waitFor(() => expect(entete()).toBe("1 élément (exemples)"));
    // Three selected, one shown: the header box is not ticked, and a press selects exactly the shown one.
    expect(screen.getByRole("checkbox", { name: "Tout sélectionner" })).toHaveProperty(
      "checked",
      false,
    );
    fireEvent.click(screen.getByRole("button", { name: "Supprimer (3)" }));
    fireEvent.click(screen.getByTestId("confirmer-suppression"));
    await screen.findByText("3 élément(s) supprimé(s) définitivement.");
    expect(await baseCourante().tableModule("chantiers_peinture").count()).toBe(0);
    expect(screen.getByText(`Aucun élément enregistré dans ${chantiers.nom}.`)).toBeTruthy();
  });

  it("retrouve recherche, filtre et tri en rouvrant le module ; sinon le tri par défaut", async () => {
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    // Default sort: delivery date ascending.
    expect(screen.getByRole("button", { name: /^Date livraison prévue \[A-Z\]$/ })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /^Total chantier$/ }));
    fireEvent.click(screen.getByRole("button", { name: /^Total chantier \[A-Z\]$/ }));
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "pnt-ch" } });
    fireEvent.change(screen.getByTestId("filtre-module1"), {
      target: { value: "Devis validé / Préparation murs" },
    });
    await screen.findByText("Aucun résultat ne correspond à votre recherche ou à vos filtres.");
    cleanup();

    render(<EcranModule config={chantiers} role="proprietaire" />);
    await screen.findByText("Aucun résultat ne correspond à votre recherche ou à vos filtres.");
    expect((screen.getByTestId("recherche-module1") as HTMLInputElement).value).toBe("pnt-ch");
    expect((screen.getByTestId("filtre-module1") as HTMLSelectElement).value).toBe(
      "Devis validé / Préparation murs",
    );
    fireEvent.click(screen.getByRole("button", { name: "Effacer les filtres" }));
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    const premieresCellules = () =>
      Array.from(document.querySelectorAll(".table-large tbody tr")).map(
        (l) => l.children[6]?.textContent,
      );
    expect(premieresCellules()).toEqual([
      "1\u00a0064\u00a0000 FCFA",
      "528\u00a0000 FCFA",
      "275\u00a0000 FCFA",
    ]);
    expect(screen.getByRole("button", { name: /^Total chantier \[Z-A\]$/ })).toBeTruthy();
  });
});

describe("position de la liste", () => {
  it("est gardée quand on quitte le module pour un autre écran, puis rendue au retour", async () => {
    const { unmount } = render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    Object.defineProperty(window, "scrollY", { value: 640, configurable: true });
    fireEvent.scroll(window);
    unmount();
    expect(MemoireContexteModule.lire("module1")?.scrollY).toBe(640);

    Object.defineProperty(window, "scrollY", { value: 0, configurable: true });
    const defiler = vi.spyOn(window, "scrollTo").mockImplementation(() => undefined);
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(defiler).toHaveBeenCalledWith(0, 640));
    defiler.mockRestore();
  });
});
