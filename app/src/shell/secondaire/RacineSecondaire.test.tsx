import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { compteFactice, deriverRapide } from "../../lan/secondaire/testClientWifi";
import { ServeurFactice } from "../../lan/secondaire/testServeurWifi";
import { BaseLocale, utiliserBase } from "../../records/store/base";
import { RacineSecondaire } from "./RacineSecondaire";

let serveur: ServeurFactice;
let numero = 0;

beforeEach(async () => {
  sessionStorage.clear();
  utiliserBase(new BaseLocale(`secondaire-racine-${++numero}`));
  serveur = new ServeurFactice();
  serveur.comptes.push({
    ...(await compteFactice("jean", "operateur", "111111", "initial1")),
    premier_acces: true,
  });
  serveur.invitations.set("482913", "jean");
  serveur.tables.chantiers_peinture = [{ id: "c1", version_enregistrement: 1 }];
  vi.stubGlobal("fetch", (url: string, init: RequestInit) => serveur.recuperer(url, init));
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const saisir = (testId: string, valeur: string) =>
  fireEvent.input(screen.getByTestId(testId), { target: { value: valeur } });

describe("collaborator's device", () => {
  it("joins with the code from the link, personalises the first access, and leaves on revocation", async () => {
    render(
      <RacineSecondaire
        detection={{
          estSecondaire: true,
          inviteParam: "482913",
          structure_nom: "Peintures Mbemba",
        }}
        deriver={deriverRapide}
      />,
    );
    expect(await screen.findByText("Rejoindre l'équipe")).toBeTruthy();
    expect((screen.getByTestId("wifi-input-code") as HTMLInputElement).value).toBe("482913");
    fireEvent.click(screen.getByTestId("btn-verifier-invitation-wifi"));
    expect(await screen.findByText("Connexion collaborateur")).toBeTruthy();
    expect(screen.getByTestId("info-rejoindre").textContent).toBe(
      "Invitation validée pour Nom jean. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.",
    );
    expect(screen.getByTestId("bloc-personnalisation-premier-acces")).toBeTruthy();
    saisir("wifi-login-mdp", "initial1");
    saisir("wifi-login-pin", "111111");
    saisir("wifi-new-mdp", "nouveau1");
    saisir("wifi-new-mdp-confirm", "nouveau1");
    saisir("wifi-new-pin", "111111");
    saisir("wifi-new-pin-confirm", "111111");
    fireEvent.click(screen.getByTestId("btn-connexion-collaborateur-wifi"));
    expect((await screen.findByTestId("erreur-rejoindre")).textContent).toBe(
      "Choisissez un PIN personnel différent du PIN initial.",
    );
    expect(serveur.journal.some((r) => r.chemin === "/api/wifi/login")).toBe(false);
    saisir("wifi-new-pin", "222222");
    saisir("wifi-new-pin-confirm", "222222");
    fireEvent.click(screen.getByTestId("btn-connexion-collaborateur-wifi"));

    const banniere = await screen.findByTestId("banniere-wifi-secondaire");
    expect(screen.getByTestId("statut-wifi-secondaire").textContent).toBe(
      "Connecté au Wi-Fi équipe · Nom jean (Opérateur)",
    );
    expect(banniere.className).toContain("en-ligne");
    await waitFor(() => expect(screen.getByTestId("kpi-total-fiches").textContent).toBe("1"));
    expect(screen.getByTestId("kpi-mode-collaborateur").textContent).toContain("Wi-Fi synchronisé");
    expect(serveur.comptes[0].premier_acces).toBe(false);

    for (const s of serveur.sessions.values()) s.revoquee = true;
    fireEvent.click(screen.getByTestId("btn-sync-wifi-maintenant"));
    expect((await screen.findByTestId("erreur-rejoindre")).textContent).toBe(
      "Session révoquée par le Propriétaire.",
    );
    expect(sessionStorage.getItem("zobrix-wifi-secondary-token")).toBeNull();
  });

  it("a marked page whose server does not answer shows the join page with the reason", async () => {
    serveur.intercepter = () => "reseau";
    sessionStorage.setItem("zobrix-wifi-secondary-token", "ab".repeat(32));
    render(
      <RacineSecondaire
        detection={{ estSecondaire: true, inviteParam: "" }}
        deriver={deriverRapide}
      />,
    );
    expect((await screen.findByTestId("erreur-rejoindre")).textContent).toContain(
      "L'appareil maître ne répond pas sur le réseau Wi-Fi local.",
    );
    // The token is kept for when the server answers again.
    expect(sessionStorage.getItem("zobrix-wifi-secondary-token")).toBe("ab".repeat(32));
  });
});
