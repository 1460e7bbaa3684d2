// The module screen's list view: the list with its tools, the alignment toolbar and the
// selection, wired to the list state and the document actions.
import { BarreAlignement } from "../../documents";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import type { DroitsRole } from "../../records/roles";
import { OutilsCsv } from "../csv/OutilsCsv";
import type { CsvModule } from "../csv/useCsvModule";
import { fichesDesLignes } from "./affichage";
import { ListeModule } from "./ListeModule";
import { OutilsListe } from "./OutilsListe";
import { idFiche } from "./proprietesTable";
import { FILTRE_TOUS } from "./recherche";
import { basculerTri } from "./tri";
import type { DocumentsModule } from "./useDocumentsModule";
import type { useEtatListe } from "./useEtatListe";
import type { SelectionModule } from "./useSelection";

export function VueListeEcran(props: {
  module: DefinitionModule;
  liste: ReturnType<typeof useEtatListe>;
  selection: SelectionModule;
  documents: DocumentsModule;
  droits: DroitsRole;
  devise: string;
  telephone: boolean;
  tiroirOuvert: boolean;
  onTiroir: (ouvert: boolean) => void;
  csv: CsvModule;
  onAjouter: () => void;
  onOuvrir: (fiche: ValeursFiche) => void;
  onModifier: (fiche: ValeursFiche) => void;
  onActions: (fiche: ValeursFiche) => void;
  onSupprimer: (ids: string[], cible: string) => void;
}) {
  const { module, liste, documents, telephone } = props;
  const { selection } = props.selection;
  const fichesAffichees = fichesDesLignes(liste.affichees);
  if (liste.echecLecture) {
    return (
      <p class="etat-liste" role="alert">
        Impossible de lire les données locales de ce module. Fermez puis rouvrez l'application.
      </p>
    );
  }
  return (
    <ListeModule
      module={module}
      lignes={liste.affichees}
      fichesChargees={liste.fiches}
      tri={liste.tri}
      selection={selection}
      devise={props.devise}
      peutEcrire={props.droits.peutEcrire}
      peutSupprimer={props.droits.peutSupprimer}
      chargement={liste.chargement}
      nombreCharges={liste.fiches.length}
      recherche={liste.recherche}
      filtreStatut={liste.filtreStatut}
      // Alignment mode shows the wide table on phones too.
      compacte={telephone && !documents.barreOuverte}
      telephone={telephone}
      tiroirOuvert={props.tiroirOuvert}
      onTiroir={props.onTiroir}
      outils={
        <>
          <OutilsCsv
            idModule={module.id}
            peutEcrire={props.droits.peutEcrire}
            csv={props.csv}
            affichees={fichesAffichees}
          />
          <OutilsListe idModule={module.id} documents={documents} affichees={fichesAffichees} />
        </>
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
      onRecherche={liste.setRecherche}
      onFiltre={liste.setFiltreStatut}
      onAjouter={props.onAjouter}
      onEffacerFiltres={() => {
        liste.setRecherche("");
        liste.setFiltreStatut(FILTRE_TOUS);
      }}
      onSupprimerSelection={() =>
        props.onSupprimer([...selection], `${selection.size} élément(s) sélectionné(s)`)
      }
      onTrier={(colonne) => liste.setTri((actuel) => basculerTri(actuel, colonne))}
      onBasculerSelection={props.selection.basculer}
      onToutSelectionner={() =>
        props.selection.toutSelectionner(fichesAffichees.map((f) => idFiche(f)))
      }
      onOuvrir={props.onOuvrir}
      onModifier={props.onModifier}
      onActions={props.onActions}
    />
  );
}
