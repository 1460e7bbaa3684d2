// The CSV tools of the module screen against a fake desktop host: what is saved
// and under which name, an import from the phone tools drawer, and the progress
// line of a slow import.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dateDuJour } from "../../commun/horloge";
import { remplacerSourcesHote } from "../../documents/hote/detectionHote";
import { trouverModule } from "../../records/catalogue";
import { texteCsv } from "../../records/csv";
import { BaseLocale, genererExemples, utiliserBase } from "../../records/store";
import { EcranModule } from "../ecran/EcranModule";
import { MemoireContexteModule } from "../ecran/memoireContexteModule";

const chantiers = trouverModule("module1")!;
let base: BaseLocale;
let restaurer: () => void = () => {};
const message = () =>
  screen.queryByTestId("message-info-module")?.querySelector("span")?.textContent ?? "";
const entete = () => screen.getByText(/^\d+ éléments?/).textContent;

function hoteBureau() {
  const invoquer = vi.fn(async (_commande: string, args: Record<string, unknown>) => {
    return `/docs/${String(args.nomFichier)}`;
  });
  restaurer = remplacerSourcesHote({ invoquerBureau: () => invoquer, pluginMobile: () => null });
  return invoquer;
}

const choisirFichier = (contenu: Blob) =>
  fireEvent.change(screen.getByTestId("csv-fichier-module1"), { target: { files: [contenu] } });

beforeEach(async () => {
  base = new BaseLocale(`test-csv-${Math.random()}`);
  utiliserBase(base);
  MemoireContexteModule.oublierTout();
  localStorage.clear();
  await genererExemples("proprietaire");
});
afterEach(() => {
  cleanup();
  restaurer();
  localStorage.clear();
});

describe("outils CSV de la liste", { timeout: 30_000 }, () => {
  it("exporte la liste affichée dans l'ordre affiché, au nom du module et du jour", async () => {
    const invoquer = hoteBureau();
    // A reader exports too: the export only reads.
    render(<EcranModule config={chantiers} role="lecteur" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples) · Lecture seule"));
    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "couche" } });
    await waitFor(() => expect(entete()).toBe("2 éléments (exemples) · Lecture seule"));
    fireEvent.click(screen.getByTestId("csv-export-module1"));
    await waitFor(() => expect(message()).toMatch(/^2 ligne\(s\) CSV exportée\(s\)\./));

    const nom = `module1-${dateDuJour().replace(/\//g, "-")}.csv`;
    expect(message()).toBe(`2 ligne(s) CSV exportée(s). Fichier enregistré dans : /docs/${nom}`);
    // Saved in pieces; a short list fits in one message.
    const [[commande, args]] = invoquer.mock.calls;
    expect(commande).toBe("enregistrer_morceau_fichier_local");
    expect(args).toMatchObject({ nomFichier: nom, ouvrirApres: false, index: 0, dernier: true });
    const numeros = screen
      .getAllByRole("row")
      .flatMap((l) => l.textContent?.match(/PNT-CH-\d{3}/) ?? []);
    expect(numeros).toHaveLength(2);
    const fiches = await base.tableModule(chantiers.table).toArray();
    const affichees = numeros.map((n) => fiches.find((f) => f.numero_chantier === n)!);
    expect(Buffer.from(String(args.contenuBase64), "base64").toString("utf8")).toBe(
      texteCsv(chantiers, affichees),
    );

    fireEvent.input(screen.getByTestId("recherche-module1"), { target: { value: "zzz" } });
    await waitFor(() =>
      expect(screen.getByTestId("csv-export-module1")).toHaveProperty("disabled", true),
    );
  });

  describe("sur téléphone", () => {
    beforeEach(() => {
      Object.defineProperty(window, "innerWidth", { configurable: true, value: 360 });
    });
    afterEach(() => {
      Object.defineProperty(window, "innerWidth", { configurable: true, value: 1024 });
    });

    it("importe un fichier choisi depuis le tiroir d'outils, qui s'est refermé entre-temps", async () => {
      const onDonneesModifiees = vi.fn();
      render(
        <EcranModule config={chantiers} role="operateur" onDonneesModifiees={onDonneesModifiees} />,
      );
      await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
      const entree = screen.getByTestId("csv-fichier-module1") as HTMLInputElement;
      const cliquer = vi.spyOn(entree, "click").mockImplementation(() => {});
      fireEvent.click(screen.getByTestId("btn-outils-mobile"));
      fireEvent.click(screen.getByTestId("csv-import-module1"));
      expect(cliquer).toHaveBeenCalledTimes(1);
      expect(screen.queryByTestId("csv-import-module1")).toBeNull(); // drawer closed

      const fichier = new Blob([
        "nom_client;quantite;prix_unitaire\nVilla Djiri;10;2000\nÉcole;5;1000\n",
      ]);
      choisirFichier(fichier);
      await waitFor(() => expect(message()).toBe("2 ligne(s) importée(s) depuis le fichier CSV."));
      await waitFor(() => expect(entete()).toBe("5 éléments"));
      expect(onDonneesModifiees).toHaveBeenCalledTimes(1);
      expect(entree.value).toBe("");
      // The same file chosen again imports again.
      choisirFichier(fichier);
      await waitFor(() => expect(entete()).toBe("7 éléments"));
    });
  });

  it("dit qu'un fichier qui ne se laisse pas lire est illisible, et rend l'outil", async () => {
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    const perdu = {
      get size(): number {
        throw new DOMException("fichier déplacé", "NotReadableError");
      },
    } as unknown as Blob;
    choisirFichier(perdu);
    await waitFor(() =>
      expect(message()).toBe(
        "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.",
      ),
    );
    expect(screen.getByTestId("csv-import-module1")).toHaveProperty("disabled", false);
    expect(entete()).toBe("3 éléments (exemples)");
  });

  it("montre l'avancement d'un import qui dure plus d'une seconde, puis le retire", async () => {
    render(<EcranModule config={chantiers} role="proprietaire" />);
    await waitFor(() => expect(entete()).toBe("3 éléments (exemples)"));
    const contenu = new TextEncoder().encode("nom_client\nLent\n");
    const lent = {
      size: contenu.length,
      arrayBuffer: () => new Promise((fin) => setTimeout(() => fin(contenu.buffer), 1400)),
    } as unknown as Blob;
    choisirFichier(lent);
    expect(screen.getByTestId("csv-import-module1")).toHaveProperty("disabled", true);
    expect(screen.queryByTestId("progression-csv-module1")).toBeNull();
    const progression = await screen.findByTestId("progression-csv-module1", {}, { timeout: 1300 });
    expect(progression.textContent).toBe("Import CSV : lecture du fichier — 0 %");
    await waitFor(() => expect(message()).toBe("1 ligne(s) importée(s) depuis le fichier CSV."));
    expect(screen.queryByTestId("progression-csv-module1")).toBeNull();
    expect(screen.getByTestId("csv-import-module1")).toHaveProperty("disabled", false);
  });
});
