// The two CSV tools of a module list, the hidden file chooser and the progress
// line. The chooser is rendered by the screen itself, outside the phone tools
// drawer: the drawer closes when a tool is used and would take the input with it.
import type { ValeursFiche } from "../../records/catalogue";
import { useEffect, useState } from "preact/hooks";
import type { CsvModule, EtapeCsv, SuiviProgression } from "./useCsvModule";

export function OutilsCsv(props: {
  idModule: string;
  peutEcrire: boolean;
  csv: CsvModule;
  /** Shown records, in display order. */
  affichees: readonly ValeursFiche[];
}) {
  const { idModule, csv } = props;
  return (
    <>
      {props.peutEcrire && (
        <button
          type="button"
          data-testid={`csv-import-${idModule}`}
          disabled={csv.enCours}
          onClick={csv.choisirFichier}
        >
          Importer CSV
        </button>
      )}
      <button
        type="button"
        data-testid={`csv-export-${idModule}`}
        disabled={csv.enCours || props.affichees.length === 0}
        onClick={() => void csv.exporter(props.affichees)}
      >
        CSV
      </button>
    </>
  );
}

export function ChoixFichierCsv(props: { idModule: string; csv: CsvModule }) {
  return (
    <input
      ref={props.csv.entreeFichier}
      type="file"
      accept=".csv,text/csv"
      hidden
      aria-label="Fichier CSV à importer"
      data-testid={`csv-fichier-${props.idModule}`}
      onChange={(e) => props.csv.fichierChoisi(e.currentTarget)}
    />
  );
}

const LIBELLES_ETAPES: Record<EtapeCsv, string> = {
  lecture: "Import CSV : lecture du fichier",
  verification: "Import CSV : vérification des lignes",
  enregistrement: "Import CSV : enregistrement",
  export: "Export CSV : écriture des lignes",
};

export function ProgressionCsvModule(props: { idModule: string; suivi: SuiviProgression }) {
  const { suivi } = props;
  const [progression, setProgression] = useState(() => suivi.lire());
  useEffect(() => suivi.ecouter(() => setProgression(suivi.lire())), [suivi]);
  if (!progression) return null;
  const pourcentage = Math.round(progression.part * 100);
  const libelle = LIBELLES_ETAPES[progression.etape];
  return (
    <div class="progression-csv" data-testid={`progression-csv-${props.idModule}`}>
      <span>
        {libelle} — {pourcentage} %
      </span>
      <progress
        max={100}
        value={pourcentage}
        aria-label={libelle}
        aria-valuetext={`${pourcentage} %`}
      />
    </div>
  );
}
