import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  profilAlignementModule,
  profilAlignementVide,
  type ProfilAlignementTableau,
} from "../preferences/alignement";
import { lirePreferencesOrientation } from "../preferences/orientation";
import { BarreAlignement } from "./BarreAlignement";
import { CarteOrientationParametres } from "./CarteOrientationParametres";
import {
  cibleCellule,
  cibleEntete,
  libelleBoutonAlignement,
  type CibleAlignement,
} from "./cibleAlignement";
import { SelecteurOrientation } from "./SelecteurOrientation";

afterEach(() => {
  cleanup();
  localStorage.clear();
});

function Barre({ cible }: { cible: CibleAlignement | null }) {
  const [profil, setProfil] = useState<ProfilAlignementTableau>(profilAlignementVide());
  const [portee, setPortee] = useState<"cellule" | "colonne">(
    cible?.estEntete ? "colonne" : "cellule",
  );
  return (
    <>
      <span data-testid="bouton">{libelleBoutonAlignement(profil)}</span>
      <BarreAlignement
        idModule="module1"
        profil={profil}
        cible={cible}
        portee={portee}
        onChangerPortee={setPortee}
        onChangerProfil={setProfil}
      />
    </>
  );
}

describe("orientation selector", () => {
  it("checks the current orientation, reports a press and shows the hint unless compact", () => {
    const onChange = vi.fn();
    const { rerender } = render(
      <SelecteurOrientation
        valeur="portrait"
        typeDocument="liste"
        onChange={onChange}
        testIdPrefix="orientation-liste"
      />,
    );
    expect(screen.getByTestId("orientation-liste-portrait").getAttribute("aria-checked")).toBe(
      "true",
    );
    expect(
      screen.getByRole("radiogroup", { name: "Orientation du document A4 (impression et PDF)" })
        .textContent,
    ).toContain("(Recommandé : Paysage)");
    fireEvent.click(screen.getByTestId("orientation-liste-landscape"));
    expect(onChange).toHaveBeenCalledWith("landscape");
    rerender(
      <SelecteurOrientation valeur="portrait" typeDocument="liste" onChange={onChange} compact />,
    );
    expect(screen.getByTestId("orientation-selecteur").textContent).not.toContain("Recommandé");
  });
});

describe("alignment toolbar", () => {
  it("without a target only changes the density, and the count grows", () => {
    render(<Barre cible={null} />);
    expect(screen.getByTestId("align-cible-label").textContent).toBe(
      "Cliquez sur une cellule du tableau",
    );
    expect(screen.getByTestId("align-h-right")).toHaveProperty("disabled", true);
    expect(screen.getByTestId("align-h-left").getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByTestId("align-pad-confort"));
    expect(screen.getByTestId("bouton").textContent).toBe("Alignement (1)");
    expect(profilAlignementModule("module1").densiteGlobale).toBe("confort");
  });

  it("aligns a column from its header, a single cell, and resets", () => {
    const { rerender } = render(
      <Barre cible={cibleEntete("nom_client", "Client / Propriétaire", "texte")} />,
    );
    expect(screen.getByTestId("align-cible-label").textContent).toBe(
      "En-tête · Client / Propriétaire",
    );
    fireEvent.click(screen.getByTestId("align-h-right"));
    expect(profilAlignementModule("module1").colonnes).toEqual({ nom_client: { h: "right" } });
    expect(screen.getByTestId("align-h-right").getAttribute("aria-pressed")).toBe("true");
    rerender(<Barre cible={cibleCellule("r1", "date_devis", "Date devis", "date", 3)} />);
    expect(screen.getByTestId("align-cible-label").textContent).toBe("Ligne 3 · Date devis");
    expect(screen.getByTestId("align-h-center").getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByTestId("align-portee-cellule"));
    fireEvent.click(screen.getByTestId("align-v-bottom"));
    expect(profilAlignementModule("module1").cellules).toEqual({
      "r1::date_devis": { v: "bottom" },
    });
    fireEvent.click(screen.getByTestId("align-reset"));
    expect(profilAlignementModule("module1")).toEqual(profilAlignementVide());
    expect(screen.getByTestId("bouton").textContent).toBe("Alignement");
  });
});

describe("settings orientation card", () => {
  it("stores each kind with its message and restores the recommendations", () => {
    const onMessage = vi.fn();
    render(<CarteOrientationParametres onMessage={onMessage} />);
    fireEvent.click(screen.getByTestId("param-orientation-fiche-landscape"));
    expect(onMessage).toHaveBeenLastCalledWith(
      "Orientation des fiches individuelles enregistrée : Paysage.",
    );
    fireEvent.click(screen.getByTestId("param-orientation-vierge-portrait"));
    expect(onMessage).toHaveBeenLastCalledWith(
      "Orientation des fiches vierges enregistrée : Portrait.",
    );
    expect(lirePreferencesOrientation()).toMatchObject({
      fiche: "landscape",
      vierge: "portrait",
      derniere: "portrait",
    });
    expect(
      screen.getByTestId("param-orientation-fiche-landscape").getAttribute("aria-checked"),
    ).toBe("true");
    fireEvent.click(screen.getByTestId("btn-reset-orientation"));
    expect(onMessage).toHaveBeenLastCalledWith(
      "Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).",
    );
    expect(
      screen.getByTestId("param-orientation-fiche-portrait").getAttribute("aria-checked"),
    ).toBe("true");
  });
});
