// Wide list table: selection box, the module's first six columns, then actions.
// Long lists render only the rows near the viewport. Cells take their alignment
// and spacing from the module's alignment profile, and in alignment mode a click
// targets a cell instead of sorting.
import type { JSX } from "preact";
import { memo } from "preact/compat";
import { useMemo, useRef } from "preact/hooks";
import {
  alignementEffectif,
  cibleCellule,
  cibleEntete,
  cleCellule,
  CLE_LIGNE_ENTETE,
  infobulleEntete,
  PADDING_HTML,
  type ProfilAlignementTableau,
} from "../../documents";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { estAffichageMontant } from "../../records/catalogue";
import { formaterMontant } from "../../commun/montants";
import { aPiecesClient } from "../documents/ActionsPiecesClient";
import { estExemple } from "./affichage";
import { BadgeExemple, BadgeStatut } from "./BadgeStatut";
import { useFenetre } from "./fenetrage";
import {
  contientExemple,
  estColonneChiffre,
  largeurMinimaleTable,
  textesDeterminants,
  useLargeursChiffres,
  type ColonneChiffre,
} from "./largeursColonnes";
import { texteValeur, type FicheIndexee } from "./recherche";
import {
  CaseToutSelectionner,
  CorpsFenetre,
  GroupeColonnes,
  LigneSelectionnable,
  marqueTri,
} from "./piecesTable";
import { idFiche, type AlignementTable, type ProprietesTable } from "./proprietesTable";

const HAUTEUR_LIGNE = 48;
/** Selection box column (module.css); the actions column is measured. */
const LARGEUR_CHOIX = 40;
/** Rows with the roomiest padding need a little more height (windowing counts on it). */
const HAUTEUR_LIGNE_CONFORT = 52;

function utiliseConfort(profil: ProfilAlignementTableau): boolean {
  return (
    profil.densiteGlobale === "confort" ||
    [...Object.values(profil.colonnes), ...Object.values(profil.cellules)].some(
      (a) => a.pad === "confort",
    )
  );
}

function styleCellule(
  alignement: AlignementTable | undefined,
  cleLigne: string,
  cle: string,
  type: string,
): JSX.CSSProperties | undefined {
  if (!alignement) return undefined;
  const effectif = alignementEffectif(alignement.profil, cleLigne, cle, type);
  return {
    textAlign: effectif.h,
    verticalAlign: effectif.v,
    padding: PADDING_HTML[effectif.pad],
  };
}

function estCiblee(alignement: AlignementTable | undefined, cleLigne: string, cle: string) {
  const cible = alignement?.barreOuverte ? alignement.cible : null;
  return !!cible && cible.cleLigne === cleLigne && cible.cleChamp === cle;
}

/** A shown column, with what its cells need decided once per module. */
interface ColonneLarge {
  cle: string;
  libelle: string;
  type: string;
  statut: boolean;
  montant: boolean;
  chiffre: boolean;
}

function celluleValeur(colonne: ColonneLarge, fiche: ValeursFiche, devise: string) {
  const valeur = fiche[colonne.cle];
  if (colonne.statut) return texteValeur(valeur) === "" ? "" : <BadgeStatut statut={valeur} />;
  if (colonne.montant) return formaterMontant(valeur ?? 0, devise);
  return texteValeur(valeur);
}

/** What every row of the table draws with; a new value re-renders every shown row. */
interface ApparenceLigne {
  module: DefinitionModule;
  colonnes: readonly ColonneLarge[];
  devise: string;
  peutEcrire: boolean;
  alignement: AlignementTable | undefined;
  /** Each column's cell style where the profile has no setting for the cell itself. */
  stylesColonnes: readonly (JSX.CSSProperties | undefined)[];
}

/** The cell style: the column's, shared by every row, unless the cell has its own setting. */
function styleCelluleLigne(apparence: ApparenceLigne, id: string, i: number) {
  const { alignement, colonnes } = apparence;
  if (!alignement?.profil.cellules[cleCellule(id, colonnes[i].cle)])
    return apparence.stylesColonnes[i];
  return styleCellule(alignement, id, colonnes[i].cle, colonnes[i].type);
}

/**
 * One row, re-rendered only when its record, position, the selection or the table's
 * appearance change: scrolling renders the rows that come into view, not every row.
 * The handlers are read from `rappels` when called, so new handlers re-render nothing.
 */
const LigneLarge = memo(function LigneLarge(p: {
  indexee: FicheIndexee;
  rang: number;
  selection: ReadonlySet<string>;
  apparence: ApparenceLigne;
  rappels: { current: ProprietesTable };
}) {
  const { fiche } = p.indexee;
  const { rang, selection } = p;
  const { module, colonnes, devise, alignement } = p.apparence;
  const id = idFiche(fiche);
  const premiere = texteValeur(fiche[colonnes[0]?.cle]) || id;
  // One handler per row: the cell is found from its place in the row (after the box).
  const cibler = (evenement: Event, ouvrir: boolean) => {
    const { cle, libelle, type } =
      colonnes[(evenement.currentTarget as HTMLTableCellElement).cellIndex - 1];
    p.rappels.current.alignement?.onCibler(cibleCellule(id, cle, libelle, type, rang + 1), ouvrir);
  };
  const surClic = alignement?.barreOuverte ? (e: Event) => cibler(e, false) : undefined;
  const surDoubleClic = alignement ? (e: Event) => cibler(e, true) : undefined;
  return (
    <LigneSelectionnable
      key={id}
      id={id}
      libelle={premiere}
      selection={selection}
      onBasculer={(cle) => p.rappels.current.onBasculerSelection(cle)}
    >
      {colonnes.map((colonne, i) => {
        const { cle, chiffre } = colonne;
        const contenu = celluleValeur(colonne, fiche, devise);
        const classes = [
          chiffre && "cellule-chiffre",
          estCiblee(alignement, id, cle) && "cellule-ciblee",
        ].filter(Boolean);
        return (
          <td
            key={cle}
            class={classes.length ? classes.join(" ") : undefined}
            style={styleCelluleLigne(p.apparence, id, i)}
            title={typeof contenu === "string" ? contenu : undefined}
            onClick={surClic}
            onDblClick={surDoubleClic}
          >
            {i === 0 && estExemple(fiche) && <BadgeExemple />}
            {contenu}
          </td>
        );
      })}
      <td class="cellule-actions">
        {/* Each row's actions are named after their record, not "Ouvrir" on every row. */}
        <button
          type="button"
          class="bouton-lien"
          aria-label={`Ouvrir ${premiere}`}
          onClick={() => p.rappels.current.onOuvrir(fiche)}
        >
          Ouvrir
        </button>
        {p.apparence.peutEcrire && (
          <button
            type="button"
            class="bouton-icone"
            aria-label={`Modifier ${premiere}`}
            title="Modifier"
            onClick={() => p.rappels.current.onModifier(fiche)}
          >
            ✎
          </button>
        )}
        {/* The jobs' quote and invoice live in the row actions sheet. */}
        {aPiecesClient(module) && (
          <button
            type="button"
            class="bouton-icone"
            aria-label="Actions"
            title="Devis, facture et autres actions"
            data-testid={`btn-actions-ligne-${module.id}`}
            onClick={() => p.rappels.current.onActions(fiche)}
          >
            ⋮
          </button>
        )}
      </td>
    </LigneSelectionnable>
  );
});

export function TableLarge(props: ProprietesTable) {
  const { module, lignes, tri, selection, alignement, devise } = props;
  const colonnes = useMemo<ColonneLarge[]>(
    () =>
      module.colonnes.slice(0, 6).map((cle, rang) => {
        const champ = module.champs.find((c) => c.cle === cle);
        const type = champ?.type ?? "texte";
        const montant = !!champ && estAffichageMontant(champ.cle, champ.type);
        return {
          cle,
          libelle: champ?.libelle ?? cle,
          type,
          statut: champ?.type === "statut",
          montant,
          chiffre: estColonneChiffre(rang, type, montant),
        };
      }),
    [module],
  );
  const chargees = props.fichesChargees ?? lignes;
  const colonnesChiffres = useMemo<ColonneChiffre[]>(() => {
    const avecBadge = contientExemple(chargees);
    return colonnes
      .filter((c) => c.chiffre)
      .map((c, i) => ({
        cle: c.cle,
        textes: textesDeterminants(chargees, c.cle, c.montant, devise),
        badge: i === 0 && avecBadge ? { classe: "badge-exemple", texte: "EXEMPLE" } : undefined,
      }));
  }, [colonnes, chargees, devise]);
  const confort = !!alignement && utiliseConfort(alignement.profil);
  const fenetre = useFenetre(lignes.length, confort ? HAUTEUR_LIGNE_CONFORT : HAUTEUR_LIGNE);
  const toutCoche = lignes.length > 0 && selection.size === lignes.length;
  // Padding a side of the widest spacing the alignment profile gives ("confort" or "normal").
  const largeurs = useLargeursChiffres(
    fenetre.corps,
    colonnesChiffres,
    confort ? 16 : 12,
    `${props.peutEcrire} ${aPiecesClient(module)}`,
  );
  const libres = colonnes.filter((c) => !c.chiffre).length;
  const rappels = useRef(props);
  rappels.current = props;
  const { profil, barreOuverte, cible } = alignement ?? {};
  const apparence = useMemo<ApparenceLigne>(
    () => ({
      module,
      colonnes,
      devise,
      peutEcrire: props.peutEcrire,
      alignement: rappels.current.alignement,
      // Shown rows have ids, so this key names no cell: the column's own style.
      stylesColonnes: colonnes.map((c) =>
        styleCellule(rappels.current.alignement, "", c.cle, c.type),
      ),
    }),
    // The alignment record is rebuilt by the screen on every render: its contents decide.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [module, colonnes, devise, props.peutEcrire, profil, barreOuverte, cible],
  );

  return (
    <div class="table-defilante">
      <table
        class={`table-module table-large${confort ? " table-confort" : ""}`}
        style={{ minWidth: largeurMinimaleTable(largeurs, LARGEUR_CHOIX, libres) }}
      >
        <GroupeColonnes cles={colonnes.map((c) => c.cle)} largeurs={largeurs} />
        <thead>
          <tr>
            <CaseToutSelectionner
              coche={toutCoche}
              onChange={props.onToutSelectionner}
              title="Tout sélectionner"
            />
            {colonnes.map(({ cle, libelle, type }) => {
              const cibler = (ouvrir: boolean) =>
                alignement?.onCibler(cibleEntete(cle, libelle, type), ouvrir);
              return (
                <th
                  key={cle}
                  class={
                    estCiblee(alignement, CLE_LIGNE_ENTETE, cle) ? "cellule-ciblee" : undefined
                  }
                  style={styleCellule(alignement, CLE_LIGNE_ENTETE, cle, type)}
                  aria-sort={
                    tri?.colonne === cle
                      ? tri.sens === "asc"
                        ? "ascending"
                        : "descending"
                      : undefined
                  }
                >
                  <button
                    type="button"
                    class="entete-tri"
                    title={infobulleEntete(!!alignement?.barreOuverte)}
                    onClick={(e) => {
                      if (alignement?.barreOuverte) cibler(false);
                      // The second click of a double click aligns; it does not sort back.
                      else if (e.detail < 2) props.onTrier(cle);
                    }}
                    onDblClick={() => cibler(true)}
                  >
                    {libelle + marqueTri(tri, cle, " [A-Z]", " [Z-A]")}
                  </button>
                </th>
              );
            })}
            <th>Actions</th>
          </tr>
        </thead>
        <CorpsFenetre fenetre={fenetre}>
          {lignes.slice(fenetre.debut, fenetre.fin).map((l, i) => (
            <LigneLarge
              key={idFiche(l.fiche)}
              indexee={l}
              rang={fenetre.debut + i}
              selection={selection}
              apparence={apparence}
              rappels={rappels}
            />
          ))}
        </CorpsFenetre>
      </table>
    </div>
  );
}
