// The module screen: one screen for every module, given its definition. It ties
// together the list state, the record form, the delete dialog and the document
// actions (each in its own hook), shows one view at a time with the dialogs and
// the message line, and answers the shell's back request for its own layers.
import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import type { StructureDocument } from "../../documents";
import { ChoixFichierCsv, ProgressionCsvModule } from "../csv/OutilsCsv";
import { useCsvModule } from "../csv/useCsvModule";
import { ActionsPiecesClient } from "../documents/ActionsPiecesClient";
import { ApercuDocumentModule } from "../documents/ApercuDocumentModule";
import { DialogueModificationsNonEnregistrees } from "../../ui/dialogue/DialogueModificationsNonEnregistrees";
import { estModeTelephone } from "../../ui/disposition/disposition";
import { useMesuresFenetre } from "../../ui/disposition/useDisposition";
import { droitsDuRole } from "../../records/roles";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import {
  avertissementNumeroEnDouble,
  champNumero,
  numerosPris,
} from "../../records/catalogue/numerosUniques";
import { libelleFiche } from "./affichage";
import { cleBrouillon } from "./brouillon";
import { DialogueSuppression } from "./DialogueSuppression";
import { EnteteEcranModule } from "./EnteteEcranModule";
import { FeuilleActionsLigne } from "./FeuilleActionsLigne";
import { FormulaireFiche } from "./FormulaireFiche";
import { MessageModule } from "./MessageModule";
import type { EnvoiMutationExterne } from "./mutationsExternes";
import type { SourceDonnees } from "./operationsModule";
import { idFiche } from "./proprietesTable";
import { useDocumentsModule } from "./useDocumentsModule";
import { useEtatListe } from "./useEtatListe";
import { useFormulaireModule } from "./useFormulaireModule";
import { useOperationUnique } from "./useOperationUnique";
import { useRetourModule } from "./useRetourModule";
import { useSelection } from "./useSelection";
import { useSuppressionModule } from "./useSuppressionModule";
import { valeursAffichees } from "./valeursFormulaire";
import { VueFicheEcran } from "./VueFicheEcran";
import { VueListeEcran } from "./VueListeEcran";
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

function EcranModuleOuvert(props: ProprietesEcranModule) {
  const module = props.config;
  const modeFormation = Boolean(props.modeFormation);
  // No role means no known account: read-only rights, never the owner's.
  const droits = droitsDuRole(props.role);
  const devise = props.devise || props.structure?.devise || "FCFA";
  const structure = props.structure ?? {};
  const telephone = estModeTelephone(useMesuresFenetre());
  // Invoices are numbered in the owner's own store only: never on a phone, never in training.
  const factureAutorisee = !props.tablesExternes && !modeFormation;

  const [vue, setVue] = useState<VueModule>("liste");
  const [message, setMessage] = useState("");
  const [actionsLigne, setActionsLigne] = useState<ValeursFiche | null>(null);
  // The phone tools drawer: a back request closes it before leaving the module.
  const [tiroirOuvert, setTiroirOuvert] = useState(false);
  const [ficheCourante, setFicheCourante] = useState<ValeursFiche | null>(null);
  const operation = useOperationUnique();
  const selection = useSelection();
  const documents = useDocumentsModule({ module, structure, devise, onMessage: setMessage });
  const source: SourceDonnees = {
    modeFormation,
    tablesExternes: props.tablesExternes,
    onMutationExterne: props.onMutationExterne,
    utilisateur: props.utilisateur || "proprietaire",
  };
  const sourceCourante = useRef(source);
  sourceCourante.current = source;
  const lireSource = () => sourceCourante.current;
  const liste = useEtatListe(module, source, vue === "liste", (fiches) =>
    // An open record view follows the newest copy of its record.
    setFicheCourante((courante) =>
      courante ? (fiches.find((f) => f.id === courante.id) ?? courante) : courante,
    ),
  );

  const fichesChargees = useMemo(() => liste.fiches.map((f) => f.fiche), [liste.fiches]);

  /** Before the form or record view opens: the list context is remembered. */
  const avantSousVue = () => {
    liste.quitterLaListe();
    setActionsLigne(null);
  };
  const quitterVersListe = () => {
    setVue("liste");
    formulaire.reinitialiser();
    liste.revenirALaListe();
  };
  const apresEcriture = async () => {
    await liste.charger();
    props.onDonneesModifiees?.();
  };
  const csv = useCsvModule({
    module,
    source: lireSource,
    peutEcrire: droits.peutEcrire,
    devise,
    onMessage: setMessage,
    apresImport: apresEcriture,
  });
  const formulaire = useFormulaireModule({
    module,
    droits,
    cleDuBrouillon: cleBrouillon(module.id, modeFormation),
    source: lireSource,
    operation,
    onMessage: setMessage,
    afficherFormulaire: () => {
      avantSousVue();
      setVue("formulaire");
    },
    quitterVersListe,
    apresEnregistrement: async (fiche) => {
      setFicheCourante(fiche);
      await apresEcriture();
    },
    numerosPris: () => numerosPris(module, fichesChargees),
  });
  const cleChampNumero = champNumero(module)?.cle ?? "";
  const numeroSaisi = formulaire.valeurs[cleChampNumero];
  const avertissementNumero = useMemo(
    () =>
      vue === "formulaire"
        ? avertissementNumeroEnDouble(module, numeroSaisi, fichesChargees, formulaire.idEdite)
        : "",
    [vue, module, numeroSaisi, fichesChargees, formulaire.idEdite],
  );
  const suppression = useSuppressionModule({
    module,
    droits,
    source: lireSource,
    operation,
    onMessage: setMessage,
    apresSuppression: async (ids) => {
      selection.retirer(ids);
      if (vue === "fiche" && ficheCourante && ids.includes(idFiche(ficheCourante)))
        quitterVersListe();
      await apresEcriture();
      setMessage(`${ids.length} élément(s) supprimé(s) définitivement.`);
    },
  });
  const demanderSuppression = (ids: string[], cible: string) => {
    setActionsLigne(null);
    suppression.demander(ids, cible);
  };
  const ouvrirVue = (fiche: ValeursFiche) => {
    avantSousVue();
    setFicheCourante(fiche);
    setVue("fiche");
  };

  const titre =
    vue === "liste"
      ? module.nom
      : vue === "fiche"
        ? `Fiche — ${module.objetCentral}`
        : `${formulaire.idEdite ? "Modifier" : "Nouveau"} — ${module.objetCentral}`;
  useRapportsAuShell(props, vue, titre, vue === "formulaire" && formulaire.modifie);

  // The shell's back request: close our own top layer, or leave the form or view.
  useRetourModule(() => {
    if (documents.apercu) return (documents.fermerApercu(), true);
    if (formulaire.protection) return (formulaire.fermerProtection(), true);
    if (tiroirOuvert) return (setTiroirOuvert(false), true);
    if (suppression.demande) return (suppression.annuler(), true);
    if (actionsLigne) return (setActionsLigne(null), true);
    if (vue === "formulaire") return (formulaire.quitter(), true);
    if (vue === "fiche") return (quitterVersListe(), true);
    return false;
  });

  const fermerSousVue = vue === "formulaire" ? formulaire.quitter : quitterVersListe;
  let corps;
  if (vue === "formulaire") {
    corps = (
      <FormulaireFiche
        module={module}
        valeurs={valeursAffichees(module, formulaire.valeurs)}
        erreurs={formulaire.erreurs}
        avertissements={avertissementNumero ? { [cleChampNumero]: avertissementNumero } : {}}
        refus={formulaire.refus}
        estNouveau={!formulaire.idEdite}
        devise={devise}
        telephone={telephone}
        enCours={operation.enCours}
        onChange={formulaire.changerChamp}
        onEnregistrer={formulaire.enregistrer}
        onAnnuler={formulaire.quitter}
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
      <VueFicheEcran
        module={module}
        fiche={fiche}
        structure={structure}
        devise={devise}
        droits={droits}
        documents={documents}
        telephone={telephone}
        utilisateur={props.utilisateur || "proprietaire"}
        factureAutorisee={factureAutorisee}
        onModifier={() => formulaire.ouvrirEdition(fiche)}
        onSupprimer={() =>
          demanderSuppression([idFiche(fiche)], `cette fiche (${module.objetCentral})`)
        }
        onMessage={setMessage}
      />
    );
  } else {
    corps = (
      <VueListeEcran
        module={module}
        liste={liste}
        selection={selection}
        documents={documents}
        droits={droits}
        devise={devise}
        telephone={telephone}
        tiroirOuvert={tiroirOuvert}
        onTiroir={setTiroirOuvert}
        csv={csv}
        onAjouter={formulaire.ouvrirNouveau}
        onOuvrir={ouvrirVue}
        onModifier={formulaire.ouvrirEdition}
        onActions={setActionsLigne}
        onSupprimer={demanderSuppression}
      />
    );
  }

  return (
    <>
      <div
        class={`ecran-module${telephone ? " ecran-telephone" : ""}`}
        data-testid={`ecran-${module.id}`}
      >
        <EnteteEcranModule
          module={module}
          vue={vue}
          edition={Boolean(formulaire.idEdite)}
          telephone={telephone}
          onFermerSousVue={fermerSousVue}
        />
        <MessageModule message={message} onFermer={() => setMessage("")} />
        <ProgressionCsvModule idModule={module.id} suivi={csv.suivi} />
        {/* Here, not among the tools: the phone drawer closing must not take the input away. */}
        <ChoixFichierCsv idModule={module.id} csv={csv} />
        {corps}
        {actionsLigne && (
          <FeuilleActionsLigne
            module={module}
            fiche={actionsLigne}
            peutEcrire={droits.peutEcrire}
            peutSupprimer={droits.peutSupprimer}
            onFermer={() => setActionsLigne(null)}
            onOuvrir={() => ouvrirVue(actionsLigne)}
            onModifier={() => formulaire.ouvrirEdition(actionsLigne)}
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
            autresActions={
              <ActionsPiecesClient
                module={module}
                fiche={actionsLigne}
                structure={structure}
                devise={devise}
                utilisateur={props.utilisateur || "proprietaire"}
                factureAutorisee={factureAutorisee}
                onMessage={setMessage}
                avantAction={() => setActionsLigne(null)}
              />
            }
          />
        )}
        {suppression.demande && (
          <DialogueSuppression
            cible={suppression.demande.cible}
            enCours={operation.enCours}
            onAnnuler={suppression.annuler}
            onConfirmer={() => void suppression.confirmer()}
          />
        )}
        {formulaire.protection && (
          <DialogueModificationsNonEnregistrees
            origine="formulaire"
            enCours={operation.enCours}
            onContinuer={formulaire.fermerProtection}
            onQuitter={quitterVersListe}
            onEnregistrer={() => void formulaire.enregistrer()}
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

/**
 * Tells the shell the current view, its title and whether a changed form is shown. The
 * shell's callbacks are read through a ref: a new function from the shell on each of its
 * renders must not report anything again (nor clear the dirty flag).
 */
function useRapportsAuShell(
  props: ProprietesEcranModule,
  vue: VueModule,
  titre: string,
  formulaireModifie: boolean,
) {
  const rappels = useRef(props);
  rappels.current = props;
  useEffect(() => rappels.current.onVueChange?.(vue, titre), [vue, titre]);
  useEffect(() => rappels.current.onDirtyChange?.(formulaireModifie), [formulaireModifie]);
  // Leaving the screen never leaves the shell believing a form is still dirty.
  useEffect(() => () => rappels.current.onDirtyChange?.(false), []);
}
