import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { proposerRetourAuxCouches } from "../../ui/retour/notificationsRetour";
import { trouverModule } from "../../records/catalogue";
import { creerResolveurLocal, lireConflitsEnAttente } from "../../documents/synchronisation";
import { BaseLocale, baseCourante, enregistrerFiche, utiliserBase } from "../../records/store";
import { remplacerHorloge } from "../../commun/horloge";
import { EcranModule } from "./EcranModule";

const caisse = trouverModule("module5")!;
const lireTable = () => baseCourante().tableModule("caisse_peinture").toArray();
const champ = (libelle: RegExp) => screen.getByLabelText(libelle) as HTMLInputElement;
const saisir = (libelle: RegExp, valeur: string) =>
  fireEvent.input(champ(libelle), { target: { value: valeur } });

const retour = () => proposerRetourAuxCouches();

beforeEach(() => {
  utiliserBase(new BaseLocale(`test-saisie-${Math.random()}`));
  localStorage.clear();
});
afterEach(cleanup);

describe("création, validation, modification et suppression", () => {
  it("refuse une fiche fautive sans rien écrire, puis crée, modifie et supprime", async () => {
    const donneesModifiees = vi.fn();
    const modifie = vi.fn();
    render(
      <EcranModule
        config={caisse}
        role="proprietaire"
        onDonneesModifiees={donneesModifiees}
        onDirtyChange={modifie}
      />,
    );
    fireEvent.click(await screen.findByText("Créer le premier élément"));

    saisir(/^Entrée caisse/, "-5");
    saisir(/^Date opération/, "31/06/2026");
    fireEvent.click(screen.getByTestId("bouton-enregistrer"));
    await screen.findByText("Le champ « Motif & chantier » est obligatoire.");
    expect(screen.getByText("Le champ « Entrée caisse » ne peut pas être négatif.")).toBeTruthy();
    expect(screen.getByText("Le champ « Sortie / Dépense » est obligatoire.")).toBeTruthy();
    expect(
      screen.getAllByText("La date 31/06/2026 n'existe pas dans le calendrier.").length,
    ).toBeGreaterThan(0);
    expect(await lireTable()).toHaveLength(0);
    expect(modifie).toHaveBeenLastCalledWith(true);

    saisir(/^Date opération/, "29/11/2026");
    saisir(/^Motif & chantier/, "Achat 6 seaux satinée");
    saisir(/^Entrée caisse/, "0");
    saisir(/^Sortie \/ Dépense/, "258 000");
    // A double click saves once: a cash entry must never be written twice.
    const formulaire = screen.getByTestId("bouton-enregistrer").closest("form")!;
    fireEvent.submit(formulaire);
    fireEvent.submit(formulaire);
    await screen.findByText("Enregistrement créé avec succès.");
    const creees = await lireTable();
    expect(creees).toHaveLength(1);
    const [creee] = creees;
    expect(creee).toMatchObject({
      libelle_operation: "Achat 6 seaux satinée",
      montant_entree: 0,
      montant_sortie: 258000,
      est_exemple: false,
      version_enregistrement: 1,
    });
    expect(localStorage.getItem("zobrix-draft-module5-op")).toBeNull();
    expect(donneesModifiees).toHaveBeenCalledTimes(1);
    expect(modifie).toHaveBeenLastCalledWith(false);

    fireEvent.click(screen.getByRole("button", { name: /^Modifier / }));
    expect(screen.getByTestId("bouton-enregistrer").textContent).toBe("Mettre à jour");
    saisir(/^Motif & chantier/, "Achat 8 seaux satinée");
    fireEvent.click(screen.getByTestId("bouton-enregistrer"));
    await screen.findByText("Modifications enregistrées.");
    const [modifiee] = await lireTable();
    expect(modifiee).toMatchObject({
      id: creee.id,
      libelle_operation: "Achat 8 seaux satinée",
      version_enregistrement: 2,
    });

    fireEvent.click(screen.getByRole("checkbox", { name: `Sélectionner ${creee.numero_piece}` }));
    fireEvent.click(screen.getByRole("button", { name: "Supprimer (1)" }));
    const dialogue = screen.getByRole("dialog", { name: "Confirmer la suppression" });
    expect(dialogue.textContent).toContain(
      "Voulez-vous supprimer définitivement 1 élément(s) sélectionné(s) ?",
    );
    fireEvent.click(within(dialogue).getByTestId("confirmer-suppression"));
    await screen.findByText("1 élément(s) supprimé(s) définitivement.");
    expect(await lireTable()).toHaveLength(0);
    expect(screen.getByText(`Aucun élément enregistré dans ${caisse.nom}.`)).toBeTruthy();
    expect(screen.queryByRole("button", { name: /^Supprimer \(/ })).toBeNull();
  });
});

describe("abandon d'un formulaire", () => {
  it("demande confirmation, garde le brouillon d'une création et le reprend", async () => {
    render(<EcranModule config={caisse} role="proprietaire" />);
    fireEvent.click(await screen.findByTestId("ajouter-module5"));
    expect(retour()).toBe(true); // unchanged form: back leaves it at once
    await waitFor(() => expect(screen.queryByTestId("bouton-enregistrer")).toBeNull());

    fireEvent.click(screen.getByTestId("ajouter-module5"));
    saisir(/^Motif & chantier/, "Paie équipe");
    fireEvent.click(screen.getByTestId("btn-fermer-vue-module"));
    screen.getByTestId("modal-protection-saisie");
    expect(retour()).toBe(true); // back closes the dialog first, the form stays
    await waitFor(() => expect(screen.queryByTestId("modal-protection-saisie")).toBeNull());
    expect(champ(/^Motif & chantier/).value).toBe("Paie équipe");

    fireEvent.click(screen.getByTestId("btn-fermer-vue-module"));
    fireEvent.click(screen.getByTestId("btn-abandonner-saisie"));
    await waitFor(() => expect(screen.queryByTestId("bouton-enregistrer")).toBeNull());
    expect(retour()).toBe(false); // list with nothing open: the shell's turn

    fireEvent.click(screen.getByTestId("ajouter-module5"));
    expect(champ(/^Motif & chantier/).value).toBe("Paie équipe");
    expect(champ(/^Type opération/).value).toBe(caisse.champs[2].options![0]);
    expect(await lireTable()).toHaveLength(0);
  });

  it("« Enregistrer » du dialogue enregistre puis quitte ; un exemple modifié devient une fiche ordinaire", async () => {
    // Stored as example generation writes it (a save through the store is never an example).
    await baseCourante().tableModule("caisse_peinture").put({
      id: "ex-module5-1",
      op_uuid: "op-ex-module5-1",
      version_enregistrement: 1,
      cree_le: "2026-11-29T08:00:00.000Z",
      modifie_le: "2026-11-29T08:00:00.000Z",
      est_formation: false,
      numero_piece: "CAI-PNT-301",
      date_operation: "29/11/2026",
      type_operation: caisse.champs[2].options![0],
      libelle_operation: "Avance villa",
      mode_paiement: "Espèces",
      montant_entree: 575000,
      montant_sortie: 0,
      statut: "Validé",
      est_exemple: true,
    });
    render(<EcranModule config={caisse} role="proprietaire" />);
    expect((await screen.findByText(/^1 élément/)).textContent).toBe("1 élément (exemples)");
    fireEvent.click(screen.getByRole("button", { name: /^Modifier / }));
    saisir(/^Motif & chantier/, "Avance villa Bacongo");
    fireEvent.click(screen.getByTestId("btn-retour-vue-module"));
    fireEvent.click(screen.getByTestId("btn-enregistrer-quitter"));
    await screen.findByText("Modifications enregistrées.");
    await waitFor(() => expect(screen.getByText(/^1 élément/).textContent).toBe("1 élément"));
    expect((await lireTable())[0]).toMatchObject({
      est_exemple: false,
      libelle_operation: "Avance villa Bacongo",
    });
  });
});

describe("formulaire resté ouvert pendant une modification venue d'ailleurs", () => {
  it("n'écrase rien : le conflit part dans la liste d'attente, puis la liste suit la résolution", async () => {
    const premiere = await enregistrerFiche(
      "caisse_peinture",
      {
        numero_piece: "CAI-PNT-301",
        date_operation: "29/11/2026",
        type_operation: caisse.champs[2].options![0],
        libelle_operation: "Avance villa",
        mode_paiement: "Espèces",
        montant_entree: 575000,
        montant_sortie: 0,
        statut: "Validé",
      },
      "gerant",
    );
    if (!premiere.ok) throw new Error(premiere.message);
    render(<EcranModule config={caisse} role="proprietaire" />);
    fireEvent.click(await screen.findByRole("button", { name: /^Modifier / }));
    saisir(/^Motif & chantier/, "Avance villa (bureau)");
    // Meanwhile a collaborator's change is stored (version 2).
    const telephone = await enregistrerFiche(
      "caisse_peinture",
      { id: premiere.fiche.id, libelle_operation: "Avance villa (téléphone)" },
      "collab",
    );
    if (!telephone.ok) throw new Error(telephone.message);
    fireEvent.click(screen.getByTestId("bouton-enregistrer"));
    await screen.findByText(
      "Cette fiche a été modifiée ailleurs pendant votre saisie : choisissez la version à conserver.",
    );
    expect(await lireTable()).toEqual([telephone.fiche]);
    expect(await lireConflitsEnAttente()).toMatchObject({
      ok: true,
      conflits: [
        {
          id: premiere.fiche.id,
          source: "local",
          cote_stocke: "distant",
          origine: "Fiche modifiée pendant la saisie",
          local: { libelle_operation: "Avance villa (bureau)", version_enregistrement: 1 },
          distant: telephone.fiche,
        },
      ],
    });
    // Back on the list; keeping the form's version shows up there at once.
    const conflits = await lireConflitsEnAttente();
    if (!conflits.ok) throw new Error(conflits.message);
    const resolution = await creerResolveurLocal("gerant").resoudre(conflits.conflits[0], "local");
    expect(resolution.ok).toBe(true);
    await screen.findByText("Avance villa (bureau)");
    expect((await lireTable())[0]).toMatchObject({ version_enregistrement: 3 });
  });
});

describe("numéro d'une nouvelle fiche", () => {
  it("n'est jamais celui d'une fiche de la table ; un numéro déjà pris saisi avertit sans bloquer", async () => {
    const maintenant = new Date(2026, 10, 20, 9, 30, 0, 412).getTime();
    const restaurer = remplacerHorloge(() => maintenant);
    try {
      await enregistrerFiche("caisse_peinture", { numero_piece: "CAI-2026-0412" }, "patron");
      render(<EcranModule config={caisse} role="proprietaire" />);
      await screen.findByText("CAI-2026-0412");
      fireEvent.click(screen.getByTestId("ajouter-module5"));
      expect(champ(/^N° pièce caisse/).value).toBe("CAI-2026-0413");
      expect(screen.queryByTestId("avertissement-numero_piece")).toBeNull();

      saisir(/^N° pièce caisse/, "cai-2026-0412");
      expect(screen.getByTestId("avertissement-numero_piece").textContent).toContain(
        "est déjà celui d'une autre fiche",
      );
      saisir(/^Motif & chantier/, "Achat enduit");
      saisir(/^Entrée caisse/, "0");
      saisir(/^Sortie \/ Dépense/, "5 000");
      fireEvent.click(screen.getByTestId("bouton-enregistrer"));
      await screen.findByText("Enregistrement créé avec succès.");
      expect(await lireTable()).toHaveLength(2);
    } finally {
      restaurer();
    }
  });
});
