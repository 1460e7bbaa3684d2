import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { creerInvitation } from "../invitations/invitation";
import { grilleDepuisSvg } from "../qr/testLectureGrille";
import { decoderAvecZbar } from "../qr/testZbar";
import {
  BlocInvitationWifi,
  MESSAGE_COPIE_IMPOSSIBLE,
  MESSAGE_LIEN_COPIE,
} from "./BlocInvitationWifi";
import { PartieWifi } from "./PartieWifi";
import { statutParDefaut, type SessionWifi, type StatutServeurWifi } from "./statutServeur";

afterEach(() => cleanup());

const enMarche: StatutServeurWifi = {
  ...statutParDefaut(),
  actif: true,
  ip: "192.168.1.10",
  url_base: "http://192.168.1.10:47820",
};
// Created while the server was off: the link carries the page's origin.
const invitation = creerInvitation("c1", "aline", "Aline", "", "http://127.0.0.1:5173", () => 42);

describe("bloc d'invitation", () => {
  it("serveur en marche : lien exact réécrit sur son adresse, et le QR Code donne ce lien", () => {
    render(
      <BlocInvitationWifi
        invitation={invitation}
        statut={enMarche}
        nomWifi="Wi-Fi Équipe"
        nomProprietaire="Jean Patron"
        afficherMessage={() => {}}
      />,
    );
    const lien = "http://192.168.1.10:47820/rejoindre-equipe?invite=000042";
    expect(screen.getByTestId("lien-invitation-genere").textContent).toBe(`Lien exact : ${lien}`);
    expect(screen.getByText(/Connectez votre appareil à Wi-Fi Équipe\./)).toBeTruthy();
    const image = screen.getByTestId("qr-invitation-wifi") as HTMLImageElement;
    expect(image.tagName).toBe("IMG");
    expect(image.alt).toBe("QR Code invitation 000042");
    expect([image.width, image.height]).toEqual([176, 176]);
    const svg = decodeURIComponent(image.src.slice("data:image/svg+xml;charset=utf-8,".length));
    expect(svg).toContain('width="200"');
    expect(decoderAvecZbar(grilleDepuisSvg(svg))).toBe(lien);
  });

  it("serveur arrêté : le lien reste celui de l'invitation", () => {
    render(
      <BlocInvitationWifi
        invitation={invitation}
        statut={statutParDefaut()}
        nomWifi=""
        nomProprietaire=""
        afficherMessage={() => {}}
      />,
    );
    expect(screen.getByTestId("lien-invitation-genere").textContent).toBe(
      `Lien exact : ${invitation.lien_local}`,
    );
  });

  it("« copié » seulement quand la copie a réussi", async () => {
    const messages: string[] = [];
    const copier = vi.fn().mockRejectedValueOnce(new Error("refus")).mockResolvedValue(undefined);
    render(
      <BlocInvitationWifi
        invitation={invitation}
        statut={enMarche}
        nomWifi=""
        nomProprietaire=""
        afficherMessage={(m) => messages.push(m)}
        copier={copier}
      />,
    );
    fireEvent.click(screen.getByText("Copier le lien"));
    await waitFor(() => expect(messages).toEqual([MESSAGE_COPIE_IMPOSSIBLE]));
    fireEvent.click(screen.getByText("Copier le lien"));
    await waitFor(() => expect(messages).toEqual([MESSAGE_COPIE_IMPOSSIBLE, MESSAGE_LIEN_COPIE]));
    expect(copier).toHaveBeenLastCalledWith(
      "http://192.168.1.10:47820/rejoindre-equipe?invite=000042",
    );
  });

  it("un lien trop long ne donne aucun symbole mais le message", () => {
    const longue = { ...invitation, lien_local: `http://x/${"a".repeat(200)}?invite=000042` };
    render(
      <BlocInvitationWifi
        invitation={longue}
        statut={statutParDefaut()}
        nomWifi=""
        nomProprietaire=""
        afficherMessage={() => {}}
      />,
    );
    expect(screen.getByTestId("qr-invitation-wifi").textContent).toBe(
      "QR Code indisponible : lien trop long.",
    );
    expect(document.querySelector("img")).toBeNull();
  });
});

describe("partie Wi-Fi de l'écran Équipe", () => {
  const session: SessionWifi = {
    token: "0123456789abcdef".repeat(4),
    compte_id: "c1",
    identifiant: "aline",
    nom_complet: "Aline Mabiala",
    role: "gestionnaire",
    device_label: '<img src=x onerror="window.pirate=1"> Android',
    cree_le_ms: 0,
    derniere_activite_ms: new Date(2026, 0, 1, 9, 5, 7).getTime(),
    expire_le_ms: 0,
    revoquee: false,
  };

  it("badge, appareils (libellé en texte seul) et révocation", () => {
    const onRevoquer = vi.fn();
    render(
      <PartieWifi
        etat={{ statut: { ...enMarche, sessions: [session] }, alerte: "" }}
        occupe={false}
        libelleRole={(r) => (r === "gestionnaire" ? "Gestionnaire" : "?")}
        onBasculer={() => {}}
        onRevoquer={onRevoquer}
        onValiderCode={async () => true}
      />,
    );
    expect(screen.getByTestId("badge-serveur-wifi").textContent).toBe(
      "Actif · http://192.168.1.10:47820",
    );
    expect(screen.getByTestId("btn-toggle-wifi").textContent).toBe("Arrêter le partage Wi-Fi");
    expect(screen.getByText("Appareils secondaires connectés (1)")).toBeTruthy();
    const ligne = within(
      document.querySelector('tr[data-token-debut="0123456789"]') as HTMLElement,
    );
    expect(ligne.getByText("Aline Mabiala (aline)")).toBeTruthy();
    expect(ligne.getByText("Gestionnaire")).toBeTruthy();
    expect(ligne.getByText(session.device_label)).toBeTruthy();
    expect(ligne.getByText("09:05:07")).toBeTruthy();
    expect(document.querySelector("table img")).toBeNull();
    fireEvent.click(ligne.getByText("Révoquer cet appareil"));
    expect(onRevoquer).toHaveBeenCalledWith(session);
  });

  it("serveur arrêté, alerte durable, et saisie du code limitée à 6 chiffres", async () => {
    const onValiderCode = vi.fn(async (code: string) => code === "012345");
    render(
      <PartieWifi
        etat={{ statut: statutParDefaut(), alerte: "Échange Wi-Fi interrompu : …" }}
        occupe={false}
        libelleRole={() => ""}
        onBasculer={() => {}}
        onRevoquer={() => {}}
        onValiderCode={onValiderCode}
      />,
    );
    expect(screen.getByTestId("badge-serveur-wifi").textContent).toBe("Serveur Wi-Fi arrêté");
    expect(screen.getByTestId("btn-toggle-wifi").textContent).toBe(
      "Activer le partage Wi-Fi local",
    );
    expect(screen.getByRole("alert").textContent).toBe("Échange Wi-Fi interrompu : …");
    expect(screen.queryByText(/Appareils secondaires connectés/)).toBeNull();
    const champ = screen.getByTestId("input-rejoindre-code") as HTMLInputElement;
    expect(champ.placeholder).toBe("Code à 6 chiffres");
    fireEvent.input(champ, { target: { value: "01a23-45678" } });
    expect(champ.value).toBe("012345");
    fireEvent.click(screen.getByTestId("btn-valider-code"));
    await waitFor(() => expect(champ.value).toBe(""));
    expect(onValiderCode).toHaveBeenCalledWith("012345");
  });
});
