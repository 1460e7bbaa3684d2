// Phone list: selection box, three short columns, "⋮" for the row actions, and a
// totals row for amount columns. A tap on a cell opens the record view.
import { useMemo } from "preact/hooks";
import { formaterMontant } from "../../commun/montants";
import { colonnesListeCompacte, type ColonneCompacte } from "../presentation";
import { estExemple, totalColonne } from "./affichage";
import { BadgeExemple, BadgeStatut } from "./BadgeStatut";
import { useFenetre } from "./fenetrage";
import { CaseToutSelectionner, CorpsFenetre, LigneSelectionnable, marqueTri } from "./piecesTable";
import { idFiche, type ProprietesTable } from "./proprietesTable";
import { texteValeur, type FicheIndexee } from "./recherche";

const HAUTEUR_LIGNE = 48;

/**
 * Width of a column in characters: a date takes its ten, an amount the length of its
 * total (the widest value when amounts are positive); the first column takes the rest.
 */
function largeurColonne(colonne: ColonneCompacte, total: string | undefined): string | undefined {
  // Slashes and no-break spaces are narrower than a digit; the bold total is wider.
  if (colonne.type === "date") return "calc(9ch + 10px)";
  if (colonne.estMontant)
    return `calc(${(0.92 * Math.max(total?.length ?? 0, 8)).toFixed(1)}ch + 10px)`;
  return undefined;
}

export function TableCompacte(props: ProprietesTable) {
  const { module, lignes, tri, selection, devise } = props;
  const colonnes = useMemo(() => colonnesListeCompacte(module), [module]);
  const fenetre = useFenetre(lignes.length, HAUTEUR_LIGNE);
  const toutCoche = lignes.length > 0 && selection.size === lignes.length;
  const avecTotaux = lignes.length > 0 && colonnes.some((c) => c.estMontant);
  const totaux = useMemo(() => {
    const fiches = lignes.map((l) => l.fiche);
    return new Map(
      colonnes.filter((c) => c.estMontant).map((c) => [c.cle, totalColonne(fiches, c.cle)]),
    );
  }, [lignes, colonnes]);
  const premierMontant = colonnes.findIndex((c, i) => i > 0 && c.estMontant);
  const etendueLibelleTotal = premierMontant > 0 ? premierMontant : 1;
  const textesTotaux = new Map(
    [...totaux].map(([cle, total]) => [cle, formaterMontant(total, devise)]),
  );

  const ligne = ({ fiche }: FicheIndexee) => {
    const id = idFiche(fiche);
    const premiere = texteValeur(fiche[module.colonnes[0] ?? colonnes[0]?.cle]) || id;
    return (
      <LigneSelectionnable
        key={id}
        id={id}
        libelle={premiere}
        selection={selection}
        onBasculer={props.onBasculerSelection}
      >
        {colonnes.map((colonne, i) => {
          const valeur = fiche[colonne.cle];
          const texte = texteValeur(valeur);
          let contenu;
          if (colonne.type === "statut")
            contenu = texte === "" ? "" : <BadgeStatut statut={valeur} />;
          else if (colonne.estMontant) contenu = formaterMontant(valeur ?? 0, devise);
          else contenu = texte;
          return (
            <td
              key={colonne.cle}
              class={`aligne-${colonne.align} cellule-ouvrante`}
              title={colonne.type === "statut" || colonne.estMontant ? undefined : texte}
              onClick={() => props.onOuvrir(fiche)}
            >
              {i === 0 && estExemple(fiche) && <BadgeExemple court />}
              {contenu}
            </td>
          );
        })}
        <td class="cellule-actions">
          <button
            type="button"
            class="bouton-icone"
            aria-label="Actions"
            data-testid={`btn-actions-ligne-${module.id}`}
            onClick={() => props.onActions(fiche)}
          >
            ⋮
          </button>
        </td>
      </LigneSelectionnable>
    );
  };

  return (
    <div class="table-defilante">
      <table class="table-module table-compacte" data-testid={`liste-${module.id}`}>
        <thead>
          <tr>
            <CaseToutSelectionner coche={toutCoche} onChange={props.onToutSelectionner} />
            {colonnes.map((colonne) => (
              <th
                key={colonne.cle}
                class={`aligne-${colonne.align}`}
                style={{ width: largeurColonne(colonne, textesTotaux.get(colonne.cle)) }}
              >
                <button type="button" class="entete-tri" onClick={() => props.onTrier(colonne.cle)}>
                  {colonne.libelleCourt + marqueTri(tri, colonne.cle, " ▲", " ▼")}
                </button>
              </th>
            ))}
            <th aria-label="Actions">⋮</th>
          </tr>
        </thead>
        <CorpsFenetre fenetre={fenetre}>
          {lignes.slice(fenetre.debut, fenetre.fin).map(ligne)}
        </CorpsFenetre>
        {avecTotaux && (
          <tfoot>
            <tr class="ligne-totaux" data-testid={`ligne-totaux-${module.id}`}>
              <td />
              {/* "Total (n)" also takes the empty cells that follow it, so it is never cut. */}
              <td colSpan={etendueLibelleTotal}>Total ({lignes.length})</td>
              {colonnes.slice(etendueLibelleTotal).map((colonne) => (
                <td key={colonne.cle} class={`aligne-${colonne.align}`}>
                  {colonne.estMontant ? (textesTotaux.get(colonne.cle) ?? "") : ""}
                </td>
              ))}
              <td />
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}
