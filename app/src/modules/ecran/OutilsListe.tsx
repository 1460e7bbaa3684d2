// Document tools of the list view: list orientation, alignment mode, A4 preview
// of the shown records and the module's blank form.
import { libelleBoutonAlignement, SelecteurOrientation } from "../../documents";
import type { ValeursFiche } from "../../records/catalogue/types";
import type { DocumentsModule } from "./useDocumentsModule";

export function OutilsListe(props: {
  idModule: string;
  documents: DocumentsModule;
  /** Shown records, in display order. */
  affichees: readonly ValeursFiche[];
}) {
  const { idModule, documents, affichees } = props;
  return (
    <>
      <SelecteurOrientation
        compact
        valeur={documents.orientationListe}
        typeDocument="liste"
        testIdPrefix="orientation-liste"
        onChange={documents.changerOrientationListe}
      />
      <button
        type="button"
        class={documents.barreOuverte ? "bouton-actif" : undefined}
        aria-pressed={documents.barreOuverte}
        data-testid={`alignement-cellules-${idModule}`}
        title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
        onClick={() => documents.basculerAlignement(affichees)}
      >
        {libelleBoutonAlignement(documents.profil)}
      </button>
      <button
        type="button"
        data-testid={`apercu-${idModule}`}
        disabled={affichees.length === 0}
        onClick={() => documents.ouvrirApercuListe(affichees)}
      >
        Aperçu
      </button>
      <button
        type="button"
        data-testid={`fiche-vierge-${idModule}`}
        onClick={() => void documents.ficheVierge()}
      >
        Fiche vierge
      </button>
    </>
  );
}
