import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, expect, it } from "vitest";
import { remplacerSourcesHote } from "../documents/hote/detectionHote";
import { HoteFactice, invoquerHoteFactice } from "../lan/principal/testHoteWifi";
import { BaseLocale, utiliserBase } from "../records/store/base";
import type { CompteUtilisateur } from "./securite/compte";
import { CLE_SESSION } from "./securite/marqueurSession";
import { RacineApplication } from "./RacineApplication";

let base: BaseLocale;
let hote: HoteFactice;
let remettreHote = () => {};

beforeEach(() => {
  base = new BaseLocale(`racine-wifi-${Date.now()}-${Math.random()}`);
  utiliserBase(base);
  sessionStorage.clear();
  hote = new HoteFactice();
  remettreHote = remplacerSourcesHote({ invoquerBureau: () => invoquerHoteFactice(hote) });
});
afterEach(async () => {
  cleanup();
  remettreHote();
  await base.delete();
});

it("le serveur déjà lancé s'affiche actif au démarrage, et l'échange continue pendant le verrouillage", async () => {
  const proprietaire: CompteUtilisateur = {
    id: "p-1",
    identifiant: "patron",
    nom_affiche: "patron",
    nom_complet: "Jean Patron",
    role: "proprietaire",
    sel_hex: "00",
    pin_hash_hex: "00",
    actif: true,
    cree_le: "2026-01-01T00:00:00.000Z",
  };
  await base.comptes.add({ ...proprietaire });
  sessionStorage.setItem(CLE_SESSION, proprietaire.id);
  // Started before the interface was (re)loaded.
  hote.actif = true;
  render(<RacineApplication />);
  await screen.findByTestId("accueil");
  fireEvent.click(screen.getByTestId("nav-equipe"));
  expect((await screen.findByTestId("badge-serveur-wifi")).textContent).toBe(
    "Actif · http://192.168.1.10:47820",
  );
  // The page knew nothing of the server's copy: it pushes its snapshot first.
  await waitFor(() => expect(hote.appels).toContain("pousserInstantane"));

  fireEvent.click(screen.getByTestId("bouton-verrouiller"));
  await screen.findByTestId("ecran-connexion");
  hote.accepter({
    op_uuid: "op-verrou",
    type: "upsert",
    table: "clients_equipe",
    record: { id: "c-verrou", nom: "Reçu pendant le verrouillage" },
    utilisateur: "aline",
  });
  await waitFor(
    async () => expect(await base.tableModule("clients_equipe").get("c-verrou")).toBeTruthy(),
    { timeout: 8000 },
  );
}, 20_000);
