import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { remplacerHorloge } from "../../commun/horloge";
import { ecouterRetourCouche, proposerRetourAuxCouches } from "../../ui/retour/notificationsRetour";
import { ChampDate } from "./ChampDate";

const JOUR = "Le jour doit être compris entre 01 et 31.";
const MOIS = "Le mois doit être compris entre 01 et 12.";
const FORMAT = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
const OBLIGATOIRE = "La date est obligatoire (format JJ/MM/AAAA).";

let recus: string[];
let remettreHorloge: () => void;

beforeEach(() => {
  recus = [];
  // Today is 14/03/2027 for every test.
  remettreHorloge = remplacerHorloge(() => new Date(2027, 2, 14, 10, 0).getTime());
});
afterEach(() => {
  cleanup();
  remettreHorloge();
  vi.useRealTimers();
});

function Harnais(props: {
  initiale?: string;
  obligatoire?: boolean;
  erreurExterne?: string;
  afficherAide?: boolean;
}) {
  const [valeur, setValeur] = useState(props.initiale ?? "");
  return (
    <ChampDate
      id="date_devis"
      libelle="Date devis / début"
      valeur={valeur}
      obligatoire={props.obligatoire ?? true}
      erreurExterne={props.erreurExterne}
      afficherAide={props.afficherAide}
      onChange={(v) => {
        recus.push(v);
        setValeur(v);
      }}
    />
  );
}

const saisie = () => screen.getByLabelText("Date devis / début *") as HTMLInputElement;
const erreur = () => screen.queryByTestId("erreur-date-date_devis")?.textContent ?? null;
const popover = () => screen.queryByTestId("calendrier-popover-date_devis");
const ouvrir = () =>
  fireEvent.click(
    screen.getByRole("button", { name: "Ouvrir le calendrier pour Date devis / début" }),
  );
const selectValue = (testId: string) => (screen.getByTestId(testId) as HTMLSelectElement).value;

describe("ChampDate typing and checks", () => {
  it.each([
    ["20112026", "20/11/2026", null],
    ["2026-11-20", "20/11/2026", null],
    ["32", "32", JOUR],
    ["1513", "15/13", MOIS],
    ["201120", "20/11/20", null],
    ["29022025", "29/02/2025", "La date 29/02/2025 n'existe pas dans le calendrier."],
    ["", "", OBLIGATOIRE],
  ])("typing %j shows %j with message %j", (tape, affiche, message) => {
    render(<Harnais />);
    fireEvent.input(saisie(), { target: { value: tape } });
    expect(saisie().value).toBe(affiche);
    expect(recus).toEqual([affiche]);
    expect(erreur()).toBe(message);
    expect(saisie().getAttribute("aria-invalid")).toBe(message ? "true" : null);
  });

  it.each([
    [true, "aide-date-date_devis"],
    [false, null],
  ])("with the hint shown (%s) ties it to the field like every other one", (afficher, decrit) => {
    render(<Harnais afficherAide={afficher} />);
    expect(screen.getByText("?")).toBeTruthy();
    expect(saisie().getAttribute("aria-describedby")).toBe(decrit);
    if (decrit) expect(document.getElementById(decrit)?.textContent).not.toBe("");
  });

  it("keeps the mask when a typed letter leaves the value unchanged", () => {
    render(<Harnais initiale="20/1" />);
    fireEvent.input(saisie(), { target: { value: "20/1a" } });
    expect(saisie().value).toBe("20/1");
  });

  it.each([
    ["20/11", true, FORMAT],
    ["", true, OBLIGATOIRE],
    ["", false, null],
    ["31/04/2026", false, "La date 31/04/2026 n'existe pas dans le calendrier."],
    ["15/06/1899", false, "L'année doit être comprise entre 1900 et 2100."],
    ["15/06/2080", true, null],
  ])("leaving %j (required %s) shows %j", (valeur, obligatoire, message) => {
    render(<Harnais initiale={valeur} obligatoire={obligatoire} />);
    const input = screen.getByPlaceholderText("JJ/MM/AAAA");
    fireEvent.blur(input);
    expect(erreur()).toBe(message);
  });

  it("shows the form's message only while the field has none of its own", () => {
    render(<Harnais initiale="20/11/2026" erreurExterne="Erreur du formulaire" />);
    expect(erreur()).toBe("Erreur du formulaire");
    fireEvent.input(saisie(), { target: { value: "32" } });
    expect(erreur()).toBe(JOUR);
  });

  it("forgets its own message when the value is replaced from outside", () => {
    const proprietes = {
      id: "date_devis",
      libelle: "Date devis / début",
      obligatoire: true,
      onChange: () => {},
    };
    const { rerender } = render(
      <ChampDate {...proprietes} valeur="" erreurExterne="Du formulaire" />,
    );
    fireEvent.input(saisie(), { target: { value: "32" } });
    expect(erreur()).toBe(JOUR);
    rerender(<ChampDate {...proprietes} valeur="32" erreurExterne="Du formulaire" />);
    expect(erreur()).toBe(JOUR);
    rerender(<ChampDate {...proprietes} valeur="20/11/2026" erreurExterne="Du formulaire" />);
    expect(erreur()).toBe("Du formulaire");
  });

  it("selects the segment under the caret on a double click and on a double tap", () => {
    vi.useFakeTimers({ toFake: ["Date", "setTimeout"] });
    render(<Harnais initiale="20/11/2026" />);
    const input = saisie();
    input.setSelectionRange(4, 4);
    fireEvent.click(input, { detail: 1 });
    fireEvent.dblClick(input);
    expect([input.selectionStart, input.selectionEnd]).toEqual([3, 5]);

    input.setSelectionRange(8, 8);
    fireEvent.touchEnd(input);
    vi.advanceTimersByTime(400);
    fireEvent.touchEnd(input);
    vi.runAllTimers();
    expect([input.selectionStart, input.selectionEnd]).toEqual([8, 8]);

    fireEvent.touchEnd(input);
    vi.advanceTimersByTime(300);
    fireEvent.touchEnd(input);
    vi.runAllTimers();
    expect([input.selectionStart, input.selectionEnd]).toEqual([6, 10]);
  });
});

describe("ChampDate calendar", () => {
  it("opens on the field's month, lays the days under their weekday and writes the chosen day", () => {
    render(<Harnais initiale="20/11/2026" />);
    ouvrir();
    expect(selectValue("cal-mois-date_devis")).toBe("11");
    expect(selectValue("cal-annee-date_devis")).toBe("2026");
    const grille = popover()!.querySelector(".calendrier-grille")!;
    // 1 November 2026 is a Sunday: six empty cells after the weekday header.
    expect(Array.from(grille.children, (c) => c.textContent).slice(0, 14)).toEqual([
      ..."Lu Ma Me Je Ve Sa Di".split(" "),
      ...Array(6).fill(""),
      "1",
    ]);
    expect(
      within(popover()!).getByRole("button", { name: "20" }).getAttribute("aria-current"),
    ).toBe("date");

    fireEvent.click(within(popover()!).getByRole("button", { name: "5" }));
    expect(recus).toEqual(["05/11/2026"]);
    expect(saisie().value).toBe("05/11/2026");
    expect(popover()).toBeNull();
  });

  it("opens on the current month when the date is not valid, and within the listed years", () => {
    render(<Harnais initiale="31/02" />);
    ouvrir();
    expect([selectValue("cal-mois-date_devis"), selectValue("cal-annee-date_devis")]).toEqual([
      "3",
      "2027",
    ]);
    cleanup();
    render(<Harnais initiale="15/06/1905" />);
    ouvrir();
    expect([selectValue("cal-mois-date_devis"), selectValue("cal-annee-date_devis")]).toEqual([
      "6",
      "1920",
    ]);
  });

  it("lists French months and the years 1920 to 2050, and jumps by decades within them", () => {
    render(<Harnais initiale="10/01/2045" />);
    ouvrir();
    const mois = screen.getByTestId("cal-mois-date_devis") as HTMLSelectElement;
    const annees = screen.getByTestId("cal-annee-date_devis") as HTMLSelectElement;
    expect(Array.from(mois.options, (o) => o.text)).toEqual([
      "Janvier",
      "Février",
      "Mars",
      "Avril",
      "Mai",
      "Juin",
      "Juillet",
      "Août",
      "Septembre",
      "Octobre",
      "Novembre",
      "Décembre",
    ]);
    expect([annees.options.length, annees.options[0].text, annees.options[130].text]).toEqual([
      131,
      "1920",
      "2050",
    ]);

    const plus = screen.getByTestId("cal-decennie-plus-date_devis");
    const moins = screen.getByTestId("cal-decennie-moins-date_devis");
    expect([plus.textContent, plus.title, moins.textContent, moins.title]).toEqual([
      "+10a",
      "Avancer de 10 ans",
      "-10a",
      "Reculer de 10 ans",
    ]);
    fireEvent.click(plus);
    expect(annees.value).toBe("2050");
    fireEvent.change(annees, { target: { value: "1925" } });
    fireEvent.click(moins);
    expect(annees.value).toBe("1920");
    fireEvent.click(plus);
    expect(annees.value).toBe("1930");

    fireEvent.change(annees, { target: { value: "2024" } });
    fireEvent.change(mois, { target: { value: "2" } });
    fireEvent.click(within(popover()!).getByRole("button", { name: "29" }));
    expect(recus).toEqual(["29/02/2024"]);
  });

  it("writes today's date and clears the message with « Aujourd'hui »", () => {
    render(<Harnais initiale="" />);
    fireEvent.blur(saisie());
    expect(erreur()).toBe(OBLIGATOIRE);
    ouvrir();
    fireEvent.click(screen.getByRole("button", { name: "Aujourd'hui" }));
    expect(saisie().value).toBe("14/03/2027");
    expect(erreur()).toBeNull();
    expect(popover()).toBeNull();
  });

  it("opens the system picker with « Système » and takes its ISO date", () => {
    render(<Harnais initiale="" />);
    const selecteur = screen.getByTestId("datepicker-date_devis") as HTMLInputElement;
    const showPicker = vi.fn();
    Object.defineProperty(selecteur, "showPicker", { value: showPicker });
    ouvrir();
    const systeme = screen.getByRole("button", { name: "Système" });
    expect(systeme.title).toBe("Sélecteur système");
    fireEvent.click(systeme);
    expect(showPicker).toHaveBeenCalledOnce();
    fireEvent.change(selecteur, { target: { value: "2026-11-20" } });
    expect(recus).toEqual(["20/11/2026"]);
    expect(popover()).toBeNull();
  });

  it.each([
    ["« Fermer »", () => fireEvent.click(screen.getByRole("button", { name: "Fermer" }))],
    ["the calendar button again", ouvrir],
    ["a press outside the field", () => fireEvent.pointerDown(document.body)],
    ["the application's back request", () => act(() => void proposerRetourAuxCouches())],
    [
      "Escape",
      () => fireEvent.keyDown(screen.getByTestId("cal-mois-date_devis"), { key: "Escape" }),
    ],
  ])("closes on %s", (_cas, action) => {
    render(<Harnais initiale="20/11/2026" />);
    ouvrir();
    fireEvent.pointerDown(screen.getByTestId("cal-annee-date_devis"));
    expect(popover()).not.toBeNull();
    action();
    expect(popover()).toBeNull();
    expect(recus).toEqual([]);
  });

  it("keeps Escape from reaching the rest of the application", () => {
    const ailleurs = vi.fn();
    document.addEventListener("keydown", ailleurs);
    render(<Harnais initiale="20/11/2026" />);
    ouvrir();
    fireEvent.keyDown(saisie(), { key: "Escape" });
    expect(popover()).toBeNull();
    fireEvent.keyDown(saisie(), { key: "Escape" });
    document.removeEventListener("keydown", ailleurs);
    expect(ailleurs).toHaveBeenCalledTimes(1);
  });
});

describe("ChampDate and the back request", () => {
  it("closes the calendar before the screen around it is asked, then lets the screen answer", () => {
    const ecran = vi.fn(() => true);
    const arreter = ecouterRetourCouche(ecran, false);
    try {
      render(<Harnais initiale="20/11/2026" />);
      ouvrir();
      let ferme = false;
      act(() => {
        ferme = proposerRetourAuxCouches();
      });
      expect([ferme, popover(), ecran.mock.calls.length]).toEqual([true, null, 0]);
      expect(proposerRetourAuxCouches()).toBe(true);
      expect(ecran).toHaveBeenCalledOnce();
    } finally {
      arreter();
    }
  });
});
