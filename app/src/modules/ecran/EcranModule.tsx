// The module screen: one screen for every module, given its definition. It holds
// the list state, the record form and the record view, the dialogs and the
// message line, and answers the shell's back request for its own layers.
import { useEffect, useRef, useState } from "preact/hooks";
import { BarreAlignement, type StructureDocument } from "../../documents";
import { ActionsDocumentsFiche } from "../documents/ActionsDocumentsFiche";
import { ApercuDocumentModule } from "../documents/ApercuDocumentModule";
import { estModeTelephone } from "../../ui/disposition/disposition";
import { useMesuresFenetre } from "../../ui/disposition/useDisposition";
import { droitsDuRole } from "../../records/roles";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { basculerToutSelectionner, libelleFiche } from "./affichage";
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from "./brouillon";
import { DialogueModificationsNonEnregistrees } from "./DialogueProtectionSaisie";
import { DialogueSuppression } from "./DialogueSuppression";
import { FeuilleActionsLigne } from "./FeuilleActionsLigne";
import { FormulaireFiche } from "./FormulaireFiche";
import { ListeModule } from "./ListeModule";
import { MessageModule } from "./MessageModule";
import { OutilsListe } from "./OutilsListe";
import type { EnvoiMutationExterne } from "./mutationsExternes";
import {
  enregistrerDepuisFormulaire,
  supprimerDepuisEcran,
  type SourceDonnees,
} from "./operationsModule";
import { idFiche } from "./proprietesTable";
import { FILTRE_TOUS } from "./recherche";
import { basculerTri } from "./tri";
import { useDocumentsModule } from "./useDocumentsModule";
import { useEtatListe } from "./useEtatListe";
import { useRetourModule } from "./useRetourModule";
import { validerFiche, type ErreursChamps } from "./validation";
import {
  valeursAEnregistrer,
  valeursAffichees,
  valeursFicheExistante,
  valeursNouvelleFiche,
  versionDeBase,
} from "./valeursFormulaire";
import { VueFiche } from "./VueFiche";
import "./module.css";

export type VueModule = "liste" | "formulaire" | "fiche";

/** What the shell gives the module screen. */
export interface ProprietesEcranModule {
  /** Definition of the module to show. */
  config: DefinitionModule;
  /** `identifiant` of the current account, written into the audit journal ("proprietaire" when absent). */
  utilisateur?: string;
  /** Role code of the current account; without one the screen only reads. */
  role?: string;
  /** Currency text of the organisation ("FCFA" when absent). */
  devise?: string;
  /** Organisation record, for documents and the WhatsApp summary. */
  structure?: StructureDocument & { devise?: string };
  /** True while the screen works on training records. */
  modeFormation?: boolean;
  /** Secondary device: every table of the last snapshot, by table name. Absent on the principal. */
  tablesExternes?: Readonly<Record<string, readonly ValeursFiche[] | undefined>>;
  /** Secondary device: sends one mutation to the principal. Absent on the principal. */
  onMutationExterne?: EnvoiMutationExterne;
  /** Starts form training for a module; offered only outside training mode. */
  onEntrainerFormulaire?: (moduleId: string) => void;
  /** Called after every successful write (recount, LAN publication). */
  onDonneesModifiees?: () => void;
  /** True while the form is shown and changed, false otherwise. */
  onDirtyChange?: (modifie: boolean) => void;
  /** The current view and its title, whenever either changes. */
  onVueChange?: (vue: VueModule, titre: string) => void;
}

/** A new module or training mode starts a fresh screen state. */
export function EcranModule(props: ProprietesEcranModule) {
  return (
    <EcranModuleOuvert
      key={`${props.config.id}|${props.modeFormation ? "formation" : "reel"}`}
      {...props}
    />
  );
}

interface EtatFormulaire {
  valeurs: ValeursFiche;
  idEdite: string | null;
  versionBase: number | null;
  erreurs: ErreursChamps;
  modifie: boolean;
}

const FORMULAIRE_VIDE: EtatFormulaire = {
  valeurs: {},
  idEdite: null,
  versionBase: null,
  erreurs: {},
  modifie: false,
};

function EcranModuleOuvert(props: ProprietesEcranModule) {
  const module = props.config;
  const modeFormation = Boolean(props.modeFormation);
  const utilisateur = props.utilisateur || "proprietaire";
  // No role means no known account: read-only rights, never the owner's.
  const droits = droitsDuRole(props.role);
  const devise = props.devise || props.structure?.devise || "FCFA";
  const structure = props.structure ?? {};
  const telephone = estModeTelephone(useMesuresFenetre());
  const cleDuBrouillon = cleBrouillon(module.id, modeFormation);

  const [vue, setVue] = useState<VueModule>("liste");
  const [selection, setSelection] = useState<Set<string>>(() => new Set());
  const [message, setMessage] = useState("");
  const [suppression, setSuppression] = useState<{ ids: string[]; cible: string } | null>(null);
  const [actionsLigne, setActionsLigne] = useState<ValeursFiche | null>(null);
  const [protection, setProtection] = useState(false);
  const [formulaire, setFormulaire] = useState<EtatFormulaire>(FORMULAIRE_VIDE);
  const [ficheCourante, setFicheCourante] = useState<ValeursFiche | null>(null);
  const [enCours, setEnCoursEtat] = useState(false);
  const documents = useDocumentsModule({ module, structure, devise, onMessage: setMessage });
  // A ref as well: two clicks in the same frame must not save or delete twice.
  const operationEnCours = useRef(false);
  const setEnCours = (valeur: boolean) => {
    operationEnCours.current = valeur;
    setEnCoursEtat(valeur);
  };
  const source: SourceDonnees = {
    modeFormation,
    tablesExternes: props.tablesExternes,
    onMutationExterne: props.onMutationExterne,
    utilisateur,
  };
  const sourceCourante = useRef(source);
  sourceCourante.current = source;
  const liste = useEtatListe(module, source, vue === "liste", (fiches) =>
    // An open record view follows the newest copy of its record.
    setFicheCourante((courante) =>
      courante ? (fiches.find((f) => f.id === courante.id) ?? courante) : courante,
    ),
  );
  const {
    affichees,
    charger,
    recherche,
    filtreStatut,
    tri,
    setRecherche,
    setFiltreStatut,
    setTri,
  } = liste;
  const titre =
    vue === "liste"
      ? module.nom
      : vue === "fiche"
        ? `Fiche — ${module.objetCentral}`
        : `${formulaire.idEdite ? "Modifier" : "Nouveau"} — ${module.objetCentral}`;
  // The shell's callbacks are read through a ref: a new function from the shell on
  // each of its renders must not report anything again (nor clear the dirty flag).
  const rappels = useRef(props);
  rappels.current = props;
  useEffect(() => rappels.current.onVueChange?.(vue, titre), [vue, titre]);
  const formulaireModifie = vue === "formulaire" && formulaire.modifie;
  useEffect(() => rappels.current.onDirtyChange?.(formulaireModifie), [formulaireModifie]);
  // Leaving the screen never leaves the shell believing a form is still dirty.
  useEffect(() => () => rappels.current.onDirtyChange?.(false), []);

  const quitterVersListe = () => {
    setVue("liste");
    setProtection(false);
    setFormulaire(FORMULAIRE_VIDE);
    liste.revenirALaListe();
  };

  const avantSousVue = () => {
    liste.quitterLaListe();
    setActionsLigne(null);
  };

  const ouvrirNouveau = () => {
    if (!droits.peutEcrire) {
      setMessage("Rôle Lecteur : la création d'enregistrements n'est pas autorisée.");
      return;
    }
    avantSousVue();
    setFormulaire({
      valeurs: valeursNouvelleFiche(module, lireBrouillon(cleDuBrouillon)),
      idEdite: null,
      versionBase: null,
      erreurs: {},
      modifie: false,
    });
    setVue("formulaire");
  };

  const ouvrirEdition = (fiche: ValeursFiche) => {
    if (!droits.peutEcrire) {
      setMessage("Rôle Lecteur : la modification n'est pas autorisée.");
      return;
    }
    avantSousVue();
    setFormulaire({
      valeurs: valeursFicheExistante(module, fiche),
      idEdite: idFiche(fiche),
      versionBase: versionDeBase(fiche),
      erreurs: {},
      modifie: false,
    });
    setVue("formulaire");
  };

  const ouvrirVue = (fiche: ValeursFiche) => {
    avantSousVue();
    setFicheCourante(fiche);
    setVue("fiche");
  };

  const changerChamp = (cle: string, valeur: unknown) => {
    setFormulaire((etat) => {
      const valeurs = { ...etat.valeurs, [cle]: valeur };
      if (!etat.idEdite) ecrireBrouillon(cleDuBrouillon, valeurs);
      return { ...etat, valeurs, modifie: true };
    });
  };

  const quitterFormulaire = () => {
    if (formulaire.modifie) setProtection(true);
    else quitterVersListe();
  };

  const enregistrer = async () => {
    if (operationEnCours.current) return;
    if (!droits.peutEcrire) {
      setMessage("Rôle Lecteur : enregistrement refusé (lecture seule).");
      return;
    }
    const affichees = valeursAffichees(module, formulaire.valeurs);
    const erreurs = validerFiche(module, affichees);
    setFormulaire((etat) => ({ ...etat, erreurs }));
    if (Object.keys(erreurs).length > 0) {
      setProtection(false);
      return;
    }
    const estNouveau = !formulaire.idEdite;
    setEnCours(true);
    const issue = await enregistrerDepuisFormulaire(
      module,
      valeursAEnregistrer(module, affichees, formulaire.idEdite),
      formulaire.idEdite ? formulaire.versionBase : null,
      sourceCourante.current,
    );
    setEnCours(false);
    if (!issue.ok) {
      setMessage(issue.message || "Enregistrement non appliqué.");
      setProtection(false);
      if (issue.conflit) quitterVersListe();
      return;
    }
    if (estNouveau) supprimerBrouillon(cleDuBrouillon);
    setMessage(
      issue.message ||
        (estNouveau ? "Enregistrement créé avec succès." : "Modifications enregistrées."),
    );
    setFicheCourante(issue.fiche);
    quitterVersListe();
    await charger();
    props.onDonneesModifiees?.();
  };

  const demanderSuppression = (ids: string[], cible: string) => {
    setActionsLigne(null);
    if (!droits.peutSupprimer) {
      setMessage("Votre rôle ne permet pas la suppression d'enregistrements.");
      return;
    }
    setSuppression({ ids, cible });
  };

  const confirmerSuppression = async () => {
    if (!suppression || operationEnCours.current) return;
    const { ids } = suppression;
    setEnCours(true);
    const resultat = await supprimerDepuisEcran(module, ids, sourceCourante.current);
    setEnCours(false);
    if (!resultat.ok) {
      if (resultat.fermerDialogue) setSuppression(null);
      setMessage(resultat.message);
      return;
    }
    setSuppression(null);
    setSelection((actuelle) => new Set([...actuelle].filter((id) => !ids.includes(id))));
    if (vue === "fiche" && ficheCourante && ids.includes(idFiche(ficheCourante)))
      quitterVersListe();
    await charger();
    props.onDonneesModifiees?.();
    setMessage(`${ids.length} élément(s) supprimé(s) définitivement.`);
  };

  // The shell's back request: close our own top layer, or leave the form or view.
  useRetourModule(() => {
    if (documents.apercu) return (documents.fermerApercu(), true);
    if (protection) return (setProtection(false), true);
    if (suppression) return (setSuppression(null), true);
    if (actionsLigne) return (setActionsLigne(null), true);
    if (vue === "formulaire") return (quitterFormulaire(), true);
    if (vue === "fiche") return (quitterVersListe(), true);
    return false;
  });

  const idsAffiches = () => affichees.map((l) => idFiche(l.fiche));
  const fichesAffichees = affichees.map((l) => l.fiche);

  let corps;
  if (vue === "formulaire") {
    corps = (
      <FormulaireFiche
        module={module}
        valeurs={valeursAffichees(module, formulaire.valeurs)}
        erreurs={formulaire.erreurs}
        estNouveau={!formulaire.idEdite}
        devise={devise}
        telephone={telephone}
        enCours={enCours}
        onChange={changerChamp}
        onEnregistrer={enregistrer}
        onAnnuler={quitterFormulaire}
        onEntrainer={
          !modeFormation && props.onEntrainerFormulaire
            ? () => props.onEntrainerFormulaire?.(module.id)
            : undefined
        }
      />
    );
  } else if (vue === "fiche" && ficheCourante) {
    const fiche = ficheCourante;
    corps = (
      <VueFiche
        module={module}
        fiche={fiche}
        devise={devise}
        peutEcrire={droits.peutEcrire}
        peutSupprimer={droits.peutSupprimer}
        onModifier={() => ouvrirEdition(fiche)}
        onSupprimer={() =>
          demanderSuppression([idFiche(fiche)], `cette fiche (${module.objetCentral})`)
        }
        onWhatsApp={() => void documents.partagerWhatsApp(fiche)}
        actionsDocuments={
          <ActionsDocumentsFiche
            module={module}
            fiche={fiche}
            structure={structure}
            devise={devise}
            orientation={documents.orientationFiche}
            onChangerOrientation={documents.setOrientationFiche}
            onOuvrirApercu={() => documents.ouvrirApercuFiche(fiche)}
            onMessage={setMessage}
            estTelephone={telephone}
          />
        }
      />
    );
  } else {
    corps = liste.echecLecture ? (
      <p class="etat-liste" role="alert">
        Impossible de lire les données locales de ce module. Fermez puis rouvrez l'application.
      </p>
    ) : (
      <ListeModule
        module={module}
        lignes={affichees}
        tri={tri}
        selection={selection}
        devise={devise}
        peutEcrire={droits.peutEcrire}
        peutSupprimer={droits.peutSupprimer}
        chargement={liste.chargement}
        nombreCharges={liste.fiches.length}
        recherche={recherche}
        filtreStatut={filtreStatut}
        // Alignment mode shows the wide table on phones too.
        compacte={telephone && !documents.barreOuverte}
        telephone={telephone}
        outils={
          <OutilsListe idModule={module.id} documents={documents} affichees={fichesAffichees} />
        }
        avantTable={
          documents.barreOuverte && (
            <BarreAlignement
              idModule={module.id}
              profil={documents.profil}
              cible={documents.cible}
              portee={documents.portee}
              onChangerPortee={documents.setPortee}
              onChangerProfil={documents.setProfil}
            />
          )
        }
        alignement={{
          profil: documents.profil,
          barreOuverte: documents.barreOuverte,
          cible: documents.cible,
          onCibler: documents.cibler,
        }}
        onExporterSelection={() =>
          void documents.exporterSelection(fichesAffichees.filter((f) => selection.has(idFiche(f))))
        }
        onRecherche={setRecherche}
        onFiltre={setFiltreStatut}
        onAjouter={ouvrirNouveau}
        onEffacerFiltres={() => {
          setRecherche("");
          setFiltreStatut(FILTRE_TOUS);
        }}
        onSupprimerSelection={() =>
          demanderSuppression([...selection], `${selection.size} élément(s) sélectionné(s)`)
        }
        onTrier={(colonne) => setTri((actuel) => basculerTri(actuel, colonne))}
        onBasculerSelection={(id) =>
          setSelection((actuelle) => {
            const suivante = new Set(actuelle);
            if (!suivante.delete(id)) suivante.add(id);
            return suivante;
          })
        }
        onToutSelectionner={() =>
          setSelection((actuelle) => basculerToutSelectionner(actuelle, idsAffiches()))
        }
        onOuvrir={ouvrirVue}
        onModifier={ouvrirEdition}
        onActions={setActionsLigne}
      />
    );
  }

  const titreContexte =
    vue === "fiche"
      ? `Fiche · ${module.objetCentral}`
      : `${formulaire.idEdite ? "Modifier" : "Nouveau"} · ${module.objetCentral}`;
  const fermerSousVue = vue === "formulaire" ? quitterFormulaire : quitterVersListe;

  return (
    <>
      <div
        class={`ecran-module${telephone ? " ecran-telephone" : ""}`}
        data-testid={`ecran-${module.id}`}
      >
        <header class="entete-module">
          <h1>{module.nom}</h1>
          {vue !== "liste" && !telephone && (
            <button type="button" class="bouton-secondaire" onClick={fermerSousVue}>
              Retour à la liste
            </button>
          )}
        </header>
        {vue !== "liste" && (
          <div class="barre-contextuelle-module" data-testid="barre-contextuelle-module">
            <button type="button" data-testid="btn-retour-vue-module" onClick={fermerSousVue}>
              Retour
            </button>
            <strong>{titreContexte}</strong>
            <button type="button" data-testid="btn-fermer-vue-module" onClick={fermerSousVue}>
              {vue === "formulaire" ? "Annuler" : "Fermer"}
            </button>
          </div>
        )}
        <MessageModule message={message} onFermer={() => setMessage("")} />
        {corps}
        {actionsLigne && (
          <FeuilleActionsLigne
            module={module}
            fiche={actionsLigne}
            peutEcrire={droits.peutEcrire}
            peutSupprimer={droits.peutSupprimer}
            onFermer={() => setActionsLigne(null)}
            onOuvrir={() => ouvrirVue(actionsLigne)}
            onModifier={() => ouvrirEdition(actionsLigne)}
            onSupprimer={() =>
              demanderSuppression([idFiche(actionsLigne)], libelleFiche(actionsLigne))
            }
            onApercu={() => {
              setActionsLigne(null);
              documents.ouvrirApercuFiche(actionsLigne);
            }}
            onImprimer={() => {
              setActionsLigne(null);
              void documents.imprimerFiche(actionsLigne);
            }}
          />
        )}
        {suppression && (
          <DialogueSuppression
            cible={suppression.cible}
            enCours={enCours}
            onAnnuler={() => setSuppression(null)}
            onConfirmer={() => void confirmerSuppression()}
          />
        )}
        {protection && (
          <DialogueModificationsNonEnregistrees
            enCours={enCours}
            onContinuer={() => setProtection(false)}
            onAbandonner={quitterVersListe}
            onEnregistrer={() => void enregistrer()}
          />
        )}
      </div>
      {/* The preview is a modal of its own, outside the screen's button styles. */}
      {documents.apercu && (
        <ApercuDocumentModule
          apercu={documents.apercu}
          module={module}
          structure={structure}
          devise={devise}
          profil={documents.profil}
          onChangerOrientation={documents.orientationApercuChangee}
          onMessage={setMessage}
          statutOperation={message}
          onFermer={documents.fermerApercu}
        />
      )}
    </>
  );
}
