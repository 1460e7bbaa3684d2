import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, beforeEach, expect, it } from "vitest";
import type { BaseLocale } from "../../records/store/base";
import { lireStructure } from "../parametres/structure";
import type { CompteUtilisateur } from "../securite/compte";
import { EcranEquipe } from "./EcranEquipe";
import { lireComptes } from "./operationsComptes";
import { baseAvecProprietaire, proprietaire } from "./testEquipe";

let base: BaseLocale;

// Stands for the root: holds the account list and re-reads it on request.
function Racine() {
  const [comptes, setComptes] = useState<CompteUtilisateur[]>([proprietaire]);
  return (
    <EcranEquipe
      compte={proprietaire}
      comptes={comptes}
      structure={lireStructure({ paysCode: "SN" })}
      baseInvitations="http://127.0.0.1:47820"
      relireComptes={async () => {
        const lus = await lireComptes();
        if (lus.ok) setComptes(lus.comptes);
        else return lus.message;
      }}
    />
  );
}

const saisir = (testId: string, valeur: string) =>
  fireEvent.input(screen.getByTestId(testId), { target: { value: valeur } });
const ligne = (identifiant: string) =>
  within(document.querySelector(`tr[data-identifiant="${identifiant}"]`) as HTMLElement);

beforeEach(async () => {
  base = await baseAvecProprietaire();
});
afterEach(async () => {
  cleanup();
  await base.delete();
});

it("crée, affiche, révoque puis réactive un collaborateur", async () => {
  render(<Racine />);
  expect(ligne("Patron").getByText("Maître")).toBeTruthy();
  expect(ligne("Patron").getByText("—")).toBeTruthy();
  expect(ligne("Patron").queryByRole("button")).toBeNull();
  expect((screen.getByLabelText("N° WhatsApp") as HTMLInputElement).value).toBe("+221 ");

  saisir("collab-nom", "Aline Mabiala");
  saisir("collab-id", " ALINE ");
  saisir("collab-mdp", "abc12");
  saisir("collab-pin", "12a34b56c7");
  expect((screen.getByTestId("collab-pin") as HTMLInputElement).value).toBe("123456");
  fireEvent.change(screen.getByTestId("collab-role"), { target: { value: "lecteur" } });

  // A 5-character password is refused and every field stays as typed.
  fireEvent.click(screen.getByTestId("btn-creer-collab"));
  await waitFor(() =>
    expect(screen.getByTestId("message-equipe").textContent).toBe(
      "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.",
    ),
  );
  expect((screen.getByTestId("collab-id") as HTMLInputElement).value).toBe(" ALINE ");

  saisir("collab-mdp", "abc123");
  fireEvent.click(screen.getByTestId("btn-creer-collab"));
  await waitFor(
    () => expect(screen.getByTestId("message-equipe").textContent).toMatch(/^Collaborateur créé/),
    { timeout: 10_000 },
  );
  const code = screen.getByTestId("code-invitation-genere").textContent?.match(/\d{6}/)?.[0];
  expect(screen.getByTestId("message-equipe").textContent).toBe(
    `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`,
  );
  expect(screen.getByTestId("lien-invitation-genere").textContent).toBe(
    `Lien exact : http://127.0.0.1:47820/rejoindre-equipe?invite=${code}`,
  );
  for (const id of ["collab-nom", "collab-id", "collab-mdp", "collab-pin"]) {
    expect((screen.getByTestId(id) as HTMLInputElement).value).toBe("");
  }
  expect((screen.getByTestId("collab-role") as HTMLSelectElement).value).toBe("lecteur");
  expect((screen.getByLabelText("N° WhatsApp") as HTMLInputElement).value).toBe("+221 ");

  expect(ligne("aline").getByText("Lecteur")).toBeTruthy();
  expect(ligne("aline").getByText("À personnaliser")).toBeTruthy();
  expect(ligne("aline").getByText("Actif")).toBeTruthy();

  fireEvent.click(ligne("aline").getByText("Révoquer"));
  await waitFor(() => expect(ligne("aline").getByText("Révoqué")).toBeTruthy());
  expect(screen.getByTestId("message-equipe").textContent).toBe(
    "Accès de aline révoqué immédiatement.",
  );
  expect(ligne("aline").queryByText("Inviter (15 min)")).toBeNull();

  fireEvent.click(ligne("aline").getByText("Réactiver"));
  await waitFor(() => expect(ligne("aline").getByText("Actif")).toBeTruthy());
  expect(screen.getByTestId("message-equipe").textContent).toBe("Compte aline réactivé.");

  fireEvent.click(ligne("aline").getByText("Inviter (15 min)"));
  await waitFor(() =>
    expect(screen.getByTestId("message-equipe").textContent).toMatch(
      /^Nouvelle invitation 15 minutes générée pour Aline Mabiala : code \d{6}\.$/,
    ),
  );
  const invitations = (await base.meta.get("invitations_equipe"))?.valeur as unknown[];
  expect(invitations).toHaveLength(2);
  expect((await base.journal.orderBy("horodatage").toArray()).map((e) => e.action)).toEqual([
    "AJOUT_COLLABORATEUR",
    "REVOCATION_COLLAB",
    "REACTIVATION_COLLAB",
  ]);
}, 20_000);
