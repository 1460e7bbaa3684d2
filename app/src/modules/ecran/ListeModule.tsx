// List view of a module: header line, list bar, key figures, selection bar,
// empty states and the wide or compact table.
import type { ComponentChildren } from "preact";
import { useMemo } from "preact/hooks";
import { fichesDesLignes, ligneEntete } from "./affichage";
import { CartesIndicateurs } from "./CartesIndicateurs";
import type { ProprietesTable } from "./proprietesTable";
import { FILTRE_TOUS } from "./recherche";
import { TableCompacte } from "./TableCompacte";
import { TableLarge } from "./TableLarge";

export interface ProprietesListe extends ProprietesTable {
  chargement: boolean;
  nombreCharges: number;
  recherche: string;
  filtreStatut: string;
  compacte: boolean;
  peutSupprimer: boolean;
  /** Document and exchange tools, placed in the tool group when they exist. */
  outils?: ComponentChildren;
  /** Phone layout: the tool group sits in a drawer. */
  telephone?: boolean;
  /** The phone tools drawer, held by the screen so that a back request can close it. */
  tiroirOuvert?: boolean;
  onTiroir?: (ouvert: boolean) => void;
  /** Shown above the table (the alignment toolbar). */
  avantTable?: ComponentChildren;
  /** Exports the selected records that are shown, in shown order. */
  onExporterSelection?: () => void;
  onRecherche: (texte: string) => void;
  onFiltre: (statut: string) => void;
  onAjouter: () => void;
  onEffacerFiltres: () => void;
  onSupprimerSelection: () => void;
}

export function ListeModule(props: ProprietesListe) {
  const { module } = props;
  const affichees = fichesDesLignes(props.lignes);
  const entete = useMemo(
    () => ligneEntete(affichees, props.peutEcrire),
    [affichees, props.peutEcrire],
  );
  const champStatut = module.champs.find((c) => c.type === "statut");
  const idRecherche = `recherche-${module.id}`;
  const idFiltre = `filtre-${module.id}`;
  const tiroirOuvert = props.tiroirOuvert === true;
  const setTiroirOuvert = (ouvert: boolean) => props.onTiroir?.(ouvert);
  const outilsVisibles = props.outils && (!props.telephone || tiroirOuvert);

  let contenu: ComponentChildren;
  if (props.chargement) contenu = <p class="etat-liste">Chargement des données locales...</p>;
  else if (props.nombreCharges === 0)
    contenu = (
      <div class="etat-liste">
        <p>Aucun élément enregistré dans {module.nom}.</p>
        {props.peutEcrire && (
          <button type="button" class="bouton-principal" onClick={props.onAjouter}>
            Créer le premier élément
          </button>
        )}
      </div>
    );
  else if (props.lignes.length === 0)
    contenu = (
      <div class="etat-liste">
        <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
        <button type="button" onClick={props.onEffacerFiltres}>
          Effacer les filtres
        </button>
      </div>
    );
  else contenu = props.compacte ? <TableCompacte {...props} /> : <TableLarge {...props} />;

  return (
    <section class="liste-module">
      <p class="ligne-entete-module">{entete}</p>
      <div class="barre-liste">
        <label class="visuellement-cache" for={idRecherche}>
          Rechercher dans {module.nom}
        </label>
        <input
          id={idRecherche}
          type="search"
          placeholder="Rechercher…"
          data-testid={idRecherche}
          value={props.recherche}
          onInput={(e) => props.onRecherche(e.currentTarget.value)}
        />
        <label class="visuellement-cache" for={idFiltre}>
          Filtrer par statut
        </label>
        <select
          id={idFiltre}
          data-testid={idFiltre}
          value={props.filtreStatut}
          onChange={(e) => props.onFiltre(e.currentTarget.value)}
        >
          <option value={FILTRE_TOUS}>Tous</option>
          {(champStatut?.options ?? []).map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
        </select>
        {props.peutEcrire && (
          <button
            type="button"
            class="bouton-ajouter"
            aria-label={`Ajouter ${module.objetCentral}`}
            title={`Ajouter ${module.objetCentral}`}
            data-testid={`ajouter-${module.id}`}
            onClick={props.onAjouter}
          >
            +
          </button>
        )}
      </div>
      {props.outils && props.telephone && (
        <button
          type="button"
          class="bouton-outils-mobile"
          aria-expanded={tiroirOuvert}
          data-testid="btn-outils-mobile"
          onClick={() => setTiroirOuvert(!tiroirOuvert)}
        >
          {tiroirOuvert ? "Outils ▴" : "Outils ▾"}
        </button>
      )}
      {outilsVisibles && (
        <div
          class="groupe-outils"
          role="group"
          aria-label="Outils"
          // On phones, using any tool closes the drawer.
          onClick={(e) => {
            if ((e.target as Element).closest("button")) setTiroirOuvert(false);
          }}
        >
          {props.outils}
        </div>
      )}
      <CartesIndicateurs
        indicateurs={module.indicateurs}
        affichees={affichees}
        devise={props.devise}
      />
      {props.selection.size > 0 && (
        <div class="barre-selection">
          {props.peutSupprimer && (
            <button type="button" class="bouton-danger" onClick={props.onSupprimerSelection}>
              Supprimer ({props.selection.size})
            </button>
          )}
          {props.onExporterSelection && (
            <button type="button" onClick={props.onExporterSelection}>
              Exporter PDF sélection
            </button>
          )}
        </div>
      )}
      {props.avantTable}
      {contenu}
    </section>
  );
}
