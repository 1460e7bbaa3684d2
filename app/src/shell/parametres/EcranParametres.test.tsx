import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BaseLocale, utiliserBase } from "../../records/store/base";
import { EcranParametres } from "./EcranParametres";
import { lireStructureStockee } from "./operationsStructure";
import { lireStructure, type StructureOrganisation } from "./structure";

let base: BaseLocale;
let numero = 0;
let copieDeTravail: StructureOrganisation;

// Stands for the root: holds the working copy and hands it back to the screen.
function Racine(props: { initiale: StructureOrganisation; recompter?: () => void }) {
  const [structure, setStructure] = useState(props.initiale);
  copieDeTravail = structure;
  return (
    <EcranParametres
      structure={structure}
      adopterStructure={setStructure}
      utilisateur="patron"
      compteId="u1"
      telephone={false}
      recompterFiches={props.recompter ?? (() => undefined)}
    />
  );
}

async function stockee() {
  const lue = await lireStructureStockee();
  if (!lue.ok) throw new Error(lue.message);
  return lue;
}

async function journal() {
  return (await base.journal.orderBy("horodatage").toArray()).map((e) => [
    e.action,
    e.cible,
    e.details,
  ]);
}

function choisirFichier(libelle: string, fichier: File) {
  const entree = screen.getByLabelText(libelle) as HTMLInputElement;
  Object.defineProperty(entree, "files", { value: [fichier], configurable: true });
  fireEvent.change(entree);
}

beforeEach(() => {
  base = new BaseLocale(`test-parametres-${++numero}`);
  utiliserBase(base);
  localStorage.clear();
});
afterEach(async () => {
  cleanup();
  vi.restoreAllMocks();
  await base.delete();
});

describe("devis et factures", () => {
  it("une validité hors bornes est refusée sans rien stocker ; la validité et les moyens de paiement sont stockés dans la structure", async () => {
    render(<Racine initiale={lireStructure({ nomOrganisme: "Déco Plus" })} />);
    const validite = screen.getByTestId("param-validite-devis");
    fireEvent.input(validite, { target: { value: "0" } });
    fireEvent.click(screen.getByTestId("btn-sauver-pieces"));
    expect(screen.getByTestId("message-parametres").textContent).toContain(
      "La validité d'un devis est un nombre entier de jours, de 1 à 365.",
    );
    expect((await stockee()).present).toBe(false);

    fireEvent.input(validite, { target: { value: "45" } });
    fireEvent.input(screen.getByTestId("param-moyens-paiement"), {
      target: { value: "Espèces\nMTN Mobile Money : 06 555 12 34" },
    });
    fireEvent.click(screen.getByTestId("btn-sauver-pieces"));
    await waitFor(async () =>
      expect((await stockee()).structure).toMatchObject({
        validiteDevisJours: 45,
        moyensPaiement: "Espèces\nMTN Mobile Money : 06 555 12 34",
      }),
    );
  });
});

describe("identité", () => {
  it("le pays RDC passe la copie de travail en CDF à l'instant, l'enregistrement la stocke avec MAJ_PARAMETRES", async () => {
    render(<Racine initiale={lireStructure({ nomOrganisme: "Déco Plus" })} />);
    fireEvent.input(screen.getByLabelText("Mentions en-tête A4"), {
      target: { value: "Texte libre" },
    });
    fireEvent.change(screen.getByLabelText("Pays & devise"), { target: { value: "CD" } });
    expect(copieDeTravail).toMatchObject({
      paysCode: "CD",
      devise: "CDF",
      mentionsDroite: "République démocratique du Congo\nDevise : CDF (CDF)",
    });
    expect((await stockee()).present).toBe(false);

    fireEvent.input(screen.getByTestId("param-nom-org"), { target: { value: "" } });
    fireEvent.click(screen.getByTestId("btn-sauver-structure"));
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toContain(
        "Identité et préférences documentaires enregistrées.",
      ),
    );
    // No field is validated: an empty name is stored empty.
    expect((await stockee()).structure).toMatchObject({
      paysCode: "CD",
      devise: "CDF",
      nomOrganisme: "",
    });
    expect(await journal()).toEqual([["MAJ_PARAMETRES", "structure", ""]]);

    fireEvent.click(screen.getByText("Fermer"));
    expect(screen.queryByTestId("message-parametres")).toBeNull();
  });
});

describe("visuels", () => {
  const png = () =>
    new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], "logo.png", { type: "image/png" });

  it("importer un logo le coche et stocke aussi les modifications d'identité non enregistrées", async () => {
    render(<Racine initiale={lireStructure({})} />);
    fireEvent.input(screen.getByTestId("param-nom-org"), { target: { value: "Peinture Mbemba" } });
    choisirFichier("Importer mon logo", png());
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toContain(
        "Visuel importé et activé pour vos documents A4.",
      ),
    );
    const apres = (await stockee()).structure;
    expect(apres.afficherLogo).toBe(true);
    expect(apres.logoDataUrl).toBe("data:image/png;base64,iVBORw==");
    expect(apres.nomOrganisme).toBe("Peinture Mbemba");
    expect(screen.getByAltText("Logo importé")).toBeTruthy();

    // Unticking keeps the image in the record.
    fireEvent.click(screen.getByLabelText("Afficher mon logo sur les PDF"));
    await waitFor(async () => expect((await stockee()).structure.afficherLogo).toBe(false));
    expect((await stockee()).structure.logoDataUrl).toBe("data:image/png;base64,iVBORw==");
    expect((await journal()).map((e) => e[0])).toEqual(["MAJ_PARAMETRES", "MAJ_PARAMETRES"]);
  });

  it("ce qui est tapé pendant un enregistrement reste dans la copie de travail", async () => {
    render(<Racine initiale={lireStructure({ nomOrganisme: "Avant" })} />);
    fireEvent.click(screen.getByLabelText("Apposer mon cachet"));
    fireEvent.input(screen.getByTestId("param-nom-org"), { target: { value: "Pendant" } });
    await waitFor(async () => expect((await stockee()).structure.apposerCachet).toBe(true));
    await waitFor(() => expect(screen.getByTestId("message-parametres")).toBeTruthy());
    expect(copieDeTravail).toMatchObject({ nomOrganisme: "Pendant", apposerCachet: true });
    expect((await stockee()).structure.nomOrganisme).toBe("Avant");
  });

  it("la case montre son nouvel état tout de suite et reprend l'ancien si l'enregistrement échoue", async () => {
    render(<Racine initiale={lireStructure({})} />);
    const caseCachet = () => screen.getByLabelText("Apposer mon cachet") as HTMLInputElement;
    fireEvent.click(caseCachet());
    expect(caseCachet().checked).toBe(true);
    await waitFor(async () => expect((await stockee()).structure.apposerCachet).toBe(true));

    vi.spyOn(base, "transaction").mockRejectedValue(new Error("disque"));
    fireEvent.click(caseCachet());
    expect(caseCachet().checked).toBe(false);
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toContain("impossible"),
    );
    expect(caseCachet().checked).toBe(true);
    expect(caseCachet().disabled).toBe(false);
  });

  it.each([
    ["un fichier vide", new File([], "vide.png", { type: "image/png" })],
    [
      "un fichier qui n'est pas une image",
      new File(["%PDF-1.4"], "devis.pdf", { type: "application/pdf" }),
    ],
  ])(
    "%s laisse la fiche inchangée avec « Impossible de charger ce fichier image. »",
    async (_cas, fichier) => {
      render(<Racine initiale={lireStructure({})} />);
      choisirFichier("Importer ma signature", fichier);
      await waitFor(() =>
        expect(screen.getByTestId("message-parametres").textContent).toContain(
          "Impossible de charger ce fichier image.",
        ),
      );
      expect(copieDeTravail.apposerSignature).toBe(false);
      expect(copieDeTravail.signatureDataUrl).toBeUndefined();
      expect((await stockee()).present).toBe(false);
      expect(await journal()).toEqual([]);
    },
  );

  it("une lecture en échec laisse la fiche inchangée", async () => {
    vi.spyOn(FileReader.prototype, "readAsDataURL").mockImplementation(function (this: FileReader) {
      setTimeout(() => this.onerror?.(new ProgressEvent("error") as ProgressEvent<FileReader>));
    });
    render(<Racine initiale={lireStructure({})} />);
    choisirFichier("Importer mon cachet", png());
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toContain(
        "Impossible de charger ce fichier image.",
      ),
    );
    expect(copieDeTravail.apposerCachet).toBe(false);
  });

  it("« Retour au manuscrit » décoche signature et cachet en gardant les images", async () => {
    render(
      <Racine
        initiale={lireStructure({
          apposerSignature: true,
          apposerCachet: true,
          afficherLogo: true,
          signatureDataUrl: "data:image/png;base64,QQ==",
        })}
      />,
    );
    fireEvent.click(screen.getByText("Retour au manuscrit"));
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toContain(
        "Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.",
      ),
    );
    expect((await stockee()).structure).toMatchObject({
      apposerSignature: false,
      apposerCachet: false,
      afficherLogo: true,
      signatureDataUrl: "data:image/png;base64,QQ==",
    });
  });
});

describe("affichage et exemples", () => {
  it("les curseurs s'appliquent et se mémorisent pour le compte, « Rétablir » remet 44/8", () => {
    render(<Racine initiale={lireStructure({})} />);
    fireEvent.input(screen.getByTestId("slider-hauteur-champs"), { target: { value: "52" } });
    expect(screen.getByLabelText("Hauteur (52 px)")).toBeTruthy();
    expect(document.documentElement.style.getPropertyValue("--hauteur-champ")).toBe("52px");
    expect(JSON.parse(localStorage.getItem("zobrix-form-affichage-u1")!).hauteurChampPx).toBe(52);
    fireEvent.click(screen.getByTestId("btn-reset-reglages-form"));
    expect(screen.getByLabelText("Hauteur (44 px)")).toBeTruthy();
    expect(screen.getByLabelText("Écart libellé (8 px)")).toBeTruthy();
  });

  it("générer puis effacer les exemples annonce les nombres et recompte", async () => {
    const recompter = vi.fn();
    render(<Racine initiale={lireStructure({})} recompter={recompter} />);
    fireEvent.click(screen.getByTestId("btn-generer-exemples"));
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toMatch(
        /^[1-9]\d* exemples créés\./,
      ),
    );
    const cree = Number.parseInt(screen.getByTestId("message-parametres").textContent ?? "", 10);
    fireEvent.click(screen.getByTestId("btn-effacer-exemples"));
    await waitFor(() =>
      expect(screen.getByTestId("message-parametres").textContent).toContain(
        `${cree} exemples supprimés (vos fiches réelles sont préservées).`,
      ),
    );
    expect(recompter).toHaveBeenCalledTimes(2);
  });
});
