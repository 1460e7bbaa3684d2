import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TABLES_MODULES } from "../../records/catalogue";
import { genererExemples, type BaseLocale } from "../../records/store";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import { remplacerSourcesHote, type InvoquerHote } from "../hote/detectionHote";
import { base64VersOctets } from "../hote/encodage";
import { ActionsSauvegarde } from "./ActionsSauvegarde";

const STRUCTURE = { nomOrganisme: "Peintures du Fleuve", devise: "FCFA" };

let base: BaseLocale;
let restaurerHote: () => void = () => {};
let transferts: Map<string, Uint8Array[]>;
let fichier: Uint8Array | undefined;

beforeEach(async () => {
  base = await nouvelleBaseDeTest();
  transferts = new Map();
  fichier = undefined;
  const invoquer: InvoquerHote = async (_commande, args) => {
    const id = String(args.transfert);
    transferts.set(id, [
      ...(transferts.get(id) ?? []),
      base64VersOctets(String(args.contenuBase64)),
    ]);
    if (!args.dernier) return null;
    fichier = new Uint8Array(await new Blob(transferts.get(id) as BlobPart[]).arrayBuffer());
    return `/Documents/${String(args.nomFichier)}`;
  };
  restaurerHote = remplacerSourcesHote({
    invoquerBureau: () => invoquer,
    pluginMobile: () => null,
  });
});
afterEach(() => {
  cleanup();
  restaurerHote();
});

function monter() {
  const messages: string[] = [];
  const apresRestauration = vi.fn();
  render(
    <ActionsSauvegarde
      afficherMessage={(m) => messages.push(m)}
      structure={STRUCTURE}
      utilisateur="awa"
      apresRestauration={apresRestauration}
      options={{ iterations: 1000 }}
    />,
  );
  return { messages, apresRestauration };
}

const champ = () => screen.getByTestId("input-phrase-sauvegarde") as HTMLInputElement;
const saisir = (texte: string) => fireEvent.input(champ(), { target: { value: texte } });

describe("backup actions", () => {
  it("exports once however often it is confirmed, after refusing a 5-character phrase", async () => {
    await genererExemples("u");
    const { messages } = monter();
    fireEvent.click(screen.getByTestId("btn-exporter-sauvegarde"));
    const dialogue = screen.getByTestId("modal-sauvegarde");
    expect(dialogue.getAttribute("role")).toBe("dialog");
    expect(dialogue.getAttribute("aria-label")).toBe("Sauvegarde chiffrée AES-256-GCM");
    expect(screen.getByText("Exporter une sauvegarde chiffrée")).toBeTruthy();
    expect(champ().type).toBe("password");
    expect(champ().getAttribute("autocomplete")).toBe("off");
    expect(champ().placeholder).toBe("6 caractères minimum");
    expect(screen.getByLabelText("Phrase secrète *")).toBe(champ());

    saisir("12345");
    fireEvent.keyDown(champ(), { key: "Enter" });
    expect(screen.getByTestId("erreur-sauvegarde").textContent).toBe(
      "La phrase secrète doit contenir au moins 6 caractères.",
    );
    saisir("123456");
    expect(screen.queryByTestId("erreur-sauvegarde")).toBeNull();

    fireEvent.click(screen.getByTestId("confirmer-sauvegarde"));
    fireEvent.keyDown(champ(), { key: "Enter" });
    fireEvent.click(screen.getByTestId("confirmer-sauvegarde"));
    await waitFor(() => expect(screen.queryByTestId("modal-sauvegarde")).toBeNull());
    expect(transferts.size).toBe(1);
    expect(messages).toEqual([
      expect.stringMatching(
        /^Sauvegarde chiffrée AES-256-GCM créée\. Fichier enregistré dans : \/Documents\/pnt-sauvegarde-\d+\.zobrix\.json$/,
      ),
    ]);
  });

  it("restores a chosen file, keeping the dialog and the phrase after a wrong one", async () => {
    await genererExemples("u");
    const { messages, apresRestauration } = monter();
    fireEvent.click(screen.getByTestId("btn-exporter-sauvegarde"));
    saisir("bonne phrase");
    fireEvent.click(screen.getByTestId("confirmer-sauvegarde"));
    await waitFor(() => expect(fichier).toBeDefined());
    await waitFor(() => expect(screen.queryByTestId("modal-sauvegarde")).toBeNull());
    await Promise.all(TABLES_MODULES.map((t) => base.tableModule(t).clear()));

    const choix = screen.getByTestId("fichier-restaurer-sauvegarde") as HTMLInputElement;
    expect(choix.accept).toBe("application/json,.json");
    const f = new File([fichier as BlobPart], "pnt-sauvegarde-1.zobrix.json");
    fireEvent.change(choix, { target: { files: [f] } });
    expect(screen.getByText("Restaurer une sauvegarde chiffrée")).toBeTruthy();
    expect(champ().value).toBe("");

    saisir("mauvaise phrase");
    fireEvent.click(screen.getByTestId("confirmer-sauvegarde"));
    await waitFor(() =>
      expect(screen.getByTestId("erreur-sauvegarde").textContent).toBe(
        "Phrase secrète incorrecte ou fichier de sauvegarde invalide.",
      ),
    );
    expect(champ().value).toBe("mauvaise phrase");
    expect(await base.tableModule("chantiers_peinture").count()).toBe(0);

    saisir("bonne phrase");
    fireEvent.keyDown(champ(), { key: "Enter" });
    await waitFor(() => expect(screen.queryByTestId("modal-sauvegarde")).toBeNull());
    expect(messages.at(-1)).toBe("Sauvegarde restaurée : 5 module(s), 15 fiche(s).");
    expect(apresRestauration).toHaveBeenCalledWith({
      ok: true,
      tablesRestaurees: 5,
      lignesRestaurees: 15,
      structure: STRUCTURE,
    });
    expect(await base.tableModule("chantiers_peinture").count()).toBe(3);
  });

  it("closes on Annuler without writing anything, and a new dialog starts with an empty phrase", async () => {
    monter();
    fireEvent.click(screen.getByTestId("btn-exporter-sauvegarde"));
    saisir("phrase oubliée");
    fireEvent.click(screen.getByText("Annuler"));
    expect(screen.queryByTestId("modal-sauvegarde")).toBeNull();
    fireEvent.click(screen.getByTestId("btn-exporter-sauvegarde"));
    expect(champ().value).toBe("");
    expect(transferts.size).toBe(0);
  });
});
