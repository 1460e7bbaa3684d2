// Settings screen: organisation identity, document images, form display and
// example records. One message box at the top reports the latest action.
import "./parametres.css";
import type { ComponentChildren } from "preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { effacerExemples, genererExemples } from "../../records/store/exemples";
import {
  appliquerPreferencesFormulaire,
  lirePreferencesFormulaire,
  preferencesParDefaut,
} from "../preferences/formulaire";
import { lireImageEnDataUrl } from "./lireImage";
import { enregistrerStructure, MESSAGE_STRUCTURE_ENREGISTREE } from "./operationsStructure";
import { SectionAffichage } from "./SectionAffichage";
import { SectionIdentite } from "./SectionIdentite";
import { SectionPiecesClient } from "./SectionPiecesClient";
import { SectionVisuels } from "./SectionVisuels";
import {
  changementsImage,
  type CleCaseStructure,
  type CleImageStructure,
  type StructureOrganisation,
} from "./structure";

export const MESSAGE_VISUEL_IMPORTE = "Visuel importé et activé pour vos documents A4.";
export const MESSAGE_RETOUR_MANUSCRIT =
  "Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.";

type AfficherMessage = (message: string) => void;

export interface ProprietesEcranParametres {
  /** The root's working copy of the organisation record. */
  structure: StructureOrganisation;
  /** Makes a record the root's working copy (edits as typed, and every save). */
  adopterStructure: (structure: StructureOrganisation) => void;
  /** Identifier of the current account (journal user). */
  utilisateur: string;
  /** Id of the current account: form display preferences are kept per account. */
  compteId: string | null;
  telephone: boolean;
  recompterFiches: () => Promise<string | void> | void;
  /** Runs after every stored change (the LAN exchange, while the server runs). */
  apresEnregistrementStructure?: () => void;
  /** The document orientation card, when it exists; its messages go to this screen's box. */
  carteOrientation?: (afficherMessage: AfficherMessage) => ComponentChildren;
  /** The backup buttons, when they exist. */
  actionsSauvegarde?: (afficherMessage: AfficherMessage) => ComponentChildren;
}

const SECTIONS = [
  { id: "parametres-identite", libelle: "Identité" },
  { id: "parametres-pieces", libelle: "Devis" },
  { id: "parametres-visuels", libelle: "Visuels A4" },
  { id: "parametres-orientation", libelle: "Orientation" },
  { id: "parametres-affichage", libelle: "Affichage" },
] as const;

export function EcranParametres(props: ProprietesEcranParametres) {
  const { structure, adopterStructure, utilisateur, compteId, telephone } = props;
  const [message, setMessage] = useState("");
  const [occupe, setOccupe] = useState(false);
  const [reglages, setReglages] = useState(() => lirePreferencesFormulaire(compteId, telephone));
  // An image is read asynchronously: the save must take the working copy as it is
  // then, identity edits typed meanwhile included.
  const structureActuelle = useRef(structure);
  structureActuelle.current = structure;

  useEffect(() => {
    setReglages(lirePreferencesFormulaire(compteId, telephone));
  }, [compteId, telephone]);

  /**
   * Stores the working copy with `changements` laid over it. Edits typed while the
   * save runs stay in the working copy (unsaved), so nothing typed is lost.
   */
  const stocker = async (
    changements: Partial<StructureOrganisation>,
    texte = MESSAGE_STRUCTURE_ENREGISTREE,
  ) => {
    setOccupe(true);
    let resultat;
    try {
      resultat = await enregistrerStructure(
        { ...structureActuelle.current, ...changements },
        utilisateur,
        texte,
      );
    } finally {
      setOccupe(false);
    }
    setMessage(resultat.message);
    if (resultat.ok) {
      adopterStructure({ ...structureActuelle.current, ...changements });
      props.apresEnregistrementStructure?.();
    }
    return resultat.ok;
  };

  const importer = async (cleImage: CleImageStructure, fichier: File) => {
    const lecture = await lireImageEnDataUrl(fichier);
    if (!lecture.ok) {
      setMessage(lecture.message);
      return;
    }
    await stocker(changementsImage(cleImage, lecture.dataUrl), MESSAGE_VISUEL_IMPORTE);
  };

  // The box shows its new state at once; a refused save puts the old one back.
  const cocher = async (cleCase: CleCaseStructure, valeur: boolean) => {
    const avant = structureActuelle.current[cleCase];
    structureActuelle.current = { ...structureActuelle.current, [cleCase]: valeur };
    adopterStructure(structureActuelle.current);
    if (!(await stocker({ [cleCase]: valeur }))) {
      structureActuelle.current = { ...structureActuelle.current, [cleCase]: avant };
      adopterStructure(structureActuelle.current);
    }
  };

  const retourManuscrit = () =>
    stocker({ apposerSignature: false, apposerCachet: false }, MESSAGE_RETOUR_MANUSCRIT);

  const regler = (hauteur: number, espacement: number) =>
    setReglages(
      appliquerPreferencesFormulaire(
        { hauteurChampPx: hauteur, espacementLibellePx: espacement },
        compteId,
        telephone,
      ),
    );

  const exemples = async (generer: boolean) => {
    setOccupe(true);
    const resultat = generer
      ? await genererExemples(utilisateur)
      : await effacerExemples(utilisateur);
    setOccupe(false);
    if (!resultat.ok) {
      setMessage(resultat.message);
      return;
    }
    setMessage(
      generer
        ? `${resultat.nombre} exemples créés.`
        : `${resultat.nombre} exemples supprimés (vos fiches réelles sont préservées).`,
    );
    await props.recompterFiches();
  };

  const carteOrientation = props.carteOrientation?.(setMessage);
  const sections = SECTIONS.filter((s) => s.id !== "parametres-orientation" || carteOrientation);

  return (
    <section class="ecran ecran-parametres" data-testid="ecran-parametres">
      <h2 class="titre-ecran">Paramètres</h2>
      {message ? (
        <div class="boite-message-parametres" role="status" data-testid="message-parametres">
          <span>{message}</span>
          <button type="button" class="bouton-secondaire" onClick={() => setMessage("")}>
            Fermer
          </button>
        </div>
      ) : null}
      {telephone ? (
        <nav class="liens-sections" aria-label="Sections des paramètres">
          {sections.map((section) => (
            <button
              key={section.id}
              type="button"
              class="lien-section"
              onClick={() =>
                document.getElementById(section.id)?.scrollIntoView({ behavior: "smooth" })
              }
            >
              {section.libelle}
            </button>
          ))}
        </nav>
      ) : null}
      <SectionIdentite
        structure={structure}
        onModifier={adopterStructure}
        onEnregistrer={() => void stocker({})}
        occupe={occupe}
      />
      <SectionPiecesClient
        structure={structure}
        onModifier={adopterStructure}
        onEnregistrer={() => void stocker({})}
        onMessage={setMessage}
        occupe={occupe}
      />
      <SectionVisuels
        structure={structure}
        occupe={occupe}
        onImporter={(cle, fichier) => void importer(cle, fichier)}
        onCocher={(cle, valeur) => void cocher(cle, valeur)}
        onRetourManuscrit={() => void retourManuscrit()}
      />
      {carteOrientation ? (
        <div id="parametres-orientation" class="emplacement-orientation">
          {carteOrientation}
        </div>
      ) : null}
      <SectionAffichage
        hauteur={reglages.hauteurChampPx}
        espacement={reglages.espacementLibellePx}
        modeTelephone={telephone}
        occupe={occupe}
        onReglages={regler}
        onRetablir={() => {
          const defaut = preferencesParDefaut(telephone);
          regler(defaut.hauteurChampPx, defaut.espacementLibellePx);
        }}
        onGenererExemples={() => void exemples(true)}
        onEffacerExemples={() => void exemples(false)}
        actionsSauvegarde={props.actionsSauvegarde?.(setMessage)}
      />
    </section>
  );
}
