import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { ajouterConflitsEnAttente, lireConflitsEnAttente } from "./conflitsEnAttente";
import { ModaleConflitsSync } from "./ModaleConflitsSync";
import type { ConflitSynchronisation, ResolveurConflits, ResultatResolution } from "./types";
import { useConflitsEnAttente } from "./useConflitsEnAttente";

const conflit = (id: string, source: "paquet" | "wifi" = "paquet"): ConflitSynchronisation => ({
  table: "chantiers_peinture",
  id,
  local: { id, nom_client: "Moussa", observations: "", version_enregistrement: 3 },
  distant: { id, nom_client: "Awa", statut: "Terminé" },
  source,
  origine: source === "wifi" ? "Conflit Wi-Fi (HTTP 409)" : "Conflit paquet local (.json)",
});

function Hote({
  resolveur,
  onMessage,
}: {
  resolveur: ResolveurConflits;
  onMessage?: (m: string) => void;
}) {
  const conflits = useConflitsEnAttente();
  return conflits.length > 0 ? (
    <ModaleConflitsSync conflits={conflits} resolveur={resolveur} onMessage={onMessage} />
  ) : (
    <p>aucun conflit</p>
  );
}

const attendre = <T,>() => {
  let liberer: (v: T) => void = () => {};
  const promesse = new Promise<T>((r) => (liberer = r));
  return { promesse, liberer };
};

beforeEach(async () => {
  await nouvelleBaseDeTest();
});
afterEach(cleanup);

describe("ModaleConflitsSync", () => {
  it("shows the first conflict side by side, highlighting what differs", async () => {
    await ajouterConflitsEnAttente([conflit("0123456789abcdef-1", "wifi"), conflit("b")]);
    render(<Hote resolveur={{ resoudre: vi.fn() }} />);
    const dialogue = await screen.findByRole("dialog", {
      name: "Résolution de conflit de synchronisation",
    });
    expect(dialogue.dataset.testid).toBe("modal-conflits-sync");
    within(dialogue).getByText("Conflit de synchronisation (2 restants)");
    within(dialogue).getByText("Fiche 0123456789ab");
    expect(within(dialogue).getByTestId("conflit-origine").textContent).toBe(
      "Conflit Wi-Fi (HTTP 409)",
    );
    within(dialogue).getByText(/^Module : Devis chantiers/);
    within(dialogue).getByText("Ma version locale (v3)");
    within(dialogue).getByText("Version distante / Maître (v1)");
    const lignes = [...dialogue.querySelectorAll("tbody tr")].map((tr) => [
      tr.getAttribute("data-cle"),
      tr.textContent,
      tr.classList.contains("ligne-differente"),
    ]);
    expect(lignes).toEqual([
      ["nom_client", "Client / PropriétaireMoussaAwa", true],
      ["observations", "Teintes nuancier, échafaudage & pièces——", false],
      ["statut", expect.stringMatching(/—Terminé$/), true],
    ]);
  });

  it("disables the three buttons while a choice applies, then shows the next conflict", async () => {
    await ajouterConflitsEnAttente([conflit("a"), conflit("b")]);
    const enCours = attendre<ResultatResolution>();
    const resoudre = vi.fn(() => enCours.promesse);
    const messages: string[] = [];
    render(<Hote resolveur={{ resoudre }} onMessage={(m) => messages.push(m)} />);
    fireEvent.click(await screen.findByTestId("conflit-garder-local"));
    expect(resoudre).toHaveBeenCalledWith(expect.objectContaining({ id: "a" }), "local");
    for (const nom of ["Reporter", "Prendre la version distante", "Garder ma version locale"])
      expect(screen.getByRole("button", { name: nom })).toHaveProperty("disabled", true);
    enCours.liberer({ ok: true, message: "Conflit résolu sur a (version locale conservée)." });
    await screen.findByText("Conflit de synchronisation (1 restant)");
    expect(messages).toEqual(["Conflit résolu sur a (version locale conservée)."]);
    expect(screen.getByRole("button", { name: "Reporter" })).toHaveProperty("disabled", false);
  });

  it("keeps a conflict whose resolution failed, and shows the refreshed comparison", async () => {
    await ajouterConflitsEnAttente([conflit("a")]);
    const actualise = {
      ...conflit("a"),
      local: { id: "a", nom_client: "Moussa (tél.)", version_enregistrement: 4 },
    };
    const resoudre = vi.fn(async (): Promise<ResultatResolution> => ({
      ok: false,
      message: "A changé.",
      conflitActualise: actualise,
    }));
    render(<Hote resolveur={{ resoudre }} />);
    fireEvent.click(await screen.findByTestId("conflit-prendre-distant"));
    await screen.findByText("Ma version locale (v4)");
    expect(screen.getByTestId("conflit-message").textContent).toBe("A changé.");
    screen.getByText("Moussa (tél.)");
  });

  it("Reporter empties the whole list without resolving", async () => {
    await ajouterConflitsEnAttente([conflit("a"), conflit("b"), conflit("c")]);
    const resoudre = vi.fn();
    render(<Hote resolveur={{ resoudre }} />);
    fireEvent.click(await screen.findByRole("button", { name: "Reporter" }));
    await screen.findByText("aucun conflit");
    expect(resoudre).not.toHaveBeenCalled();
    await waitFor(async () =>
      expect(await lireConflitsEnAttente()).toEqual({ ok: true, conflits: [] }),
    );
  });

  it("Reporter lets the resolver keep the edits first, and keeps the list when it cannot", async () => {
    await ajouterConflitsEnAttente([conflit("a", "wifi"), conflit("b", "wifi")]);
    const reporter = vi
      .fn<NonNullable<ResolveurConflits["reporter"]>>()
      .mockResolvedValueOnce({ ok: false, message: "File d'attente indisponible." })
      .mockResolvedValueOnce({ ok: true, message: "" });
    render(<Hote resolveur={{ resoudre: vi.fn(), reporter }} />);
    fireEvent.click(await screen.findByRole("button", { name: "Reporter" }));
    expect((await screen.findByTestId("conflit-message")).textContent).toBe(
      "File d'attente indisponible.",
    );
    expect((await lireConflitsEnAttente()).ok && (await lireConflitsEnAttente())).toMatchObject({
      conflits: [{ id: "a" }, { id: "b" }],
    });
    fireEvent.click(screen.getByRole("button", { name: "Reporter" }));
    await screen.findByText("aucun conflit");
    expect(reporter.mock.calls[1][0].map((c) => c.id)).toEqual(["a", "b"]);
  });
});
