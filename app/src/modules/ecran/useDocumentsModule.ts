// Document state of the module screen: the list and sheet orientations, the open
// A4 preview, the alignment profile and toolbar, and every document action, each
// reporting its ready message through the screen's status line.
import { useState } from "preact/hooks";
import {
  cibleOuverture,
  memoriserOrientation,
  ouvrirWhatsApp,
  orientationPour,
  profilAlignementModule,
  type CibleAlignement,
  type DemandeDocumentA4,
  type Orientation,
  type PorteeAlignement,
  type ProfilAlignementTableau,
  type StructureDocument,
} from "../../documents";
import { construireDemandeFiche, construireDemandeListe } from "../documents/demandesModule";
import {
  exporterDocumentModule,
  genererFicheVierge,
  imprimerDocumentModule,
} from "../documents/actionsModule";
import { type ApercuOuvert } from "../documents/ApercuDocumentModule";
import { texteErreur } from "../../documents/types";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { dateDuJour } from "../../commun/horloge";
import { resumeFicheWhatsApp } from "./resumeWhatsApp";

export interface ContexteDocuments {
  module: DefinitionModule;
  structure: StructureDocument;
  devise: string;
  onMessage: (message: string) => void;
}

/**
 * Runs a document action and shows its message. The actions report their own
 * failures; anything thrown past them still reaches the status line.
 */
async function executer(
  action: () => Promise<{ messageEcran: string }>,
  prefixeErreur: string,
  onMessage: (message: string) => void,
): Promise<void> {
  try {
    onMessage((await action()).messageEcran);
  } catch (erreur) {
    onMessage(`${prefixeErreur}${texteErreur(erreur)}`);
  }
}

export function useDocumentsModule(c: ContexteDocuments) {
  const { module, structure, devise, onMessage } = c;
  const [orientationListe, setOrientationListe] = useState<Orientation>(() =>
    orientationPour("liste"),
  );
  const [orientationFiche, setOrientationFiche] = useState<Orientation>(() =>
    orientationPour("fiche"),
  );
  // The blank form follows the list orientation only once the user chose one here.
  const [listeChangee, setListeChangee] = useState(false);
  const [apercu, setApercu] = useState<ApercuOuvert | null>(null);
  const [profil, setProfil] = useState<ProfilAlignementTableau>(() =>
    profilAlignementModule(module.id),
  );
  const [barreOuverte, setBarreOuverte] = useState(false);
  const [cible, setCible] = useState<CibleAlignement | null>(null);
  const [portee, setPortee] = useState<PorteeAlignement>("cellule");

  const changerOrientationListe = (orientation: Orientation) => {
    memoriserOrientation("liste", orientation);
    setOrientationListe(orientation);
    setListeChangee(true);
  };

  const demandeListe = (fiches: readonly ValeursFiche[], titre: string): DemandeDocumentA4 =>
    construireDemandeListe({
      module,
      fiches,
      titre,
      orientation: orientationListe,
      structure,
      devise,
      profil,
      dateDocument: dateDuJour(),
    });

  const demandeFiche = (fiche: ValeursFiche): DemandeDocumentA4 =>
    construireDemandeFiche({
      module,
      fiche,
      orientation: orientationFiche,
      structure,
      devise,
      dateDocument: dateDuJour(),
    });

  return {
    orientationListe,
    orientationFiche,
    apercu,
    profil,
    barreOuverte,
    cible,
    portee,
    setProfil,
    setPortee,
    setOrientationFiche,
    changerOrientationListe,
    fermerApercu: () => setApercu(null),

    ouvrirApercuListe: (fiches: readonly ValeursFiche[]) =>
      setApercu({
        titre: `État — ${module.nom}`,
        cibles: fiches,
        typeDocument: "liste",
        orientation: orientationListe,
      }),

    ouvrirApercuFiche: (fiche: ValeursFiche) =>
      setApercu({
        titre: module.objetCentral,
        cibles: [fiche],
        typeDocument: "fiche",
        orientation: orientationFiche,
      }),

    /** The preview has stored the new orientation; the screen and the preview follow it. */
    orientationApercuChangee: (orientation: Orientation) => {
      setApercu((ouvert) => (ouvert ? { ...ouvert, orientation } : ouvert));
      if (apercu?.typeDocument === "fiche") setOrientationFiche(orientation);
      else {
        setOrientationListe(orientation);
        setListeChangee(true);
      }
    },

    exporterSelection: (fiches: readonly ValeursFiche[]) =>
      executer(
        () => exporterDocumentModule(demandeListe(fiches, `${module.nom} — Sélection`), module.id),
        "Erreur export PDF : ",
        onMessage,
      ),

    imprimerFiche: (fiche: ValeursFiche) =>
      executer(
        () => imprimerDocumentModule(demandeFiche(fiche)),
        "Erreur impression : ",
        onMessage,
      ),

    ficheVierge: () =>
      executer(
        () =>
          genererFicheVierge(
            module,
            structure,
            listeChangee ? orientationListe : orientationPour("vierge"),
          ),
        "Erreur export PDF : ",
        onMessage,
      ),

    /** The record's summary, handed to WhatsApp without a recipient. */
    partagerWhatsApp: async (fiche: ValeursFiche) => {
      await ouvrirWhatsApp(
        resumeFicheWhatsApp(module, fiche, structure.nomOrganisme ?? "", devise),
      );
      onMessage("WhatsApp ouvert avec le récapitulatif de la fiche.");
    },

    /** "Alignement": opens the toolbar (on the first shown cell when nothing is targeted) or closes it. */
    basculerAlignement: (fichesAffichees: readonly ValeursFiche[]) => {
      if (barreOuverte) {
        setBarreOuverte(false);
        return;
      }
      if (!cible) {
        const colonnes = module.colonnes.map((cle) => {
          const champ = module.champs.find((ch) => ch.cle === cle);
          return { cle, libelle: champ?.libelle ?? cle, type: champ?.type ?? "texte" };
        });
        setCible(cibleOuverture(colonnes, fichesAffichees));
        setPortee("cellule");
      }
      setBarreOuverte(true);
    },

    /** A click (toolbar open) or double click on a table cell targets it. */
    cibler: (nouvelle: CibleAlignement, ouvrirBarre: boolean) => {
      setCible(nouvelle);
      setPortee(nouvelle.estEntete ? "colonne" : "cellule");
      if (ouvrirBarre) setBarreOuverte(true);
    },
  };
}

export type DocumentsModule = ReturnType<typeof useDocumentsModule>;
