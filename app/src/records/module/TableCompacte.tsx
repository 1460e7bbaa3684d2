// Phone list: selection box, three short columns, "⋮" for the row actions, and a
// totals row for amount columns. A tap on a cell opens the record view.
import { formaterMontant } from "../saisie";
import { colonnesListeCompacte } from "../presentation";
import { estExemple, totalColonne } from "./affichage";
import { BadgeExemple, BadgeStatut } from "./BadgeStatut";
import { useFenetre } from "./fenetrage";
import { idFiche, type ProprietesTable } from "./proprietesTable";
import { texteValeur, type FicheIndexee } from "./recherche";
import { marqueTri } from "./TableLarge";

const HAUTEUR_LIGNE = 48;

export function TableCompacte(props: ProprietesTable) {
  const { module, lignes, tri, selection, devise } = props;
  const colonnes = colonnesListeCompacte(module);
  const { corps, debut, fin, espaceAvant, espaceApres } = useFenetre(lignes.length, HAUTEUR_LIGNE);
  const toutCoche = lignes.length > 0 && selection.size === lignes.length;
  const avecTotaux = lignes.length > 0 && colonnes.some((c) => c.estMontant);
  const fiches = avecTotaux ? lignes.map((l) => l.fiche) : [];

  const ligne = ({ fiche }: FicheIndexee) => {
    const id = idFiche(fiche);
    const premiere = texteValeur(fiche[module.colonnes[0] ?? colonnes[0]?.cle]) || id;
    return (
      <tr key={id} class={selection.has(id) ? "ligne-selectionnee" : undefined}>
        <td class="cellule-choix">
          <input
            type="checkbox"
            aria-label={`Sélectionner ${premiere}`}
            checked={selection.has(id)}
            onChange={() => props.onBasculerSelection(id)}
          />
        </td>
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
      </tr>
    );
  };

  return (
    <div class="table-defilante">
      <table class="table-module table-compacte" data-testid={`liste-${module.id}`}>
        <thead>
          <tr>
            <th class="cellule-choix">
              <input
                type="checkbox"
                aria-label="Tout sélectionner"
                checked={toutCoche}
                onChange={props.onToutSelectionner}
              />
            </th>
            {colonnes.map((colonne) => (
              <th key={colonne.cle} class={`aligne-${colonne.align}`}>
                <button type="button" class="entete-tri" onClick={() => props.onTrier(colonne.cle)}>
                  {colonne.libelleCourt + marqueTri(tri, colonne.cle, " ▲", " ▼")}
                </button>
              </th>
            ))}
            <th aria-label="Actions">⋮</th>
          </tr>
        </thead>
        <tbody ref={corps}>
          {espaceAvant > 0 && <tr aria-hidden="true" style={{ height: `${espaceAvant}px` }} />}
          {lignes.slice(debut, fin).map(ligne)}
          {espaceApres > 0 && <tr aria-hidden="true" style={{ height: `${espaceApres}px` }} />}
        </tbody>
        {avecTotaux && (
          <tfoot>
            <tr class="ligne-totaux" data-testid={`ligne-totaux-${module.id}`}>
              <td />
              {colonnes.map((colonne, i) => (
                <td key={colonne.cle} class={`aligne-${colonne.align}`}>
                  {i === 0
                    ? `Total (${lignes.length})`
                    : colonne.estMontant
                      ? formaterMontant(totalColonne(fiches, colonne.cle), devise)
                      : ""}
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
