// Phone list: selection box, three short columns, "⋮" for the row actions, and a
// totals row for amount columns. A tap on a cell opens the record view.
import { useMemo } from "preact/hooks";
import { formaterMontant } from "../saisie";
import { colonnesListeCompacte, type ColonneCompacte } from "../presentation";
import { estExemple, totalColonne } from "./affichage";
import { BadgeExemple, BadgeStatut } from "./BadgeStatut";
import { useFenetre } from "./fenetrage";
import { idFiche, type ProprietesTable } from "./proprietesTable";
import { texteValeur, type FicheIndexee } from "./recherche";
import { marqueTri } from "./TableLarge";

const HAUTEUR_LIGNE = 48;

/** Width class of a column: dates and amounts get the room their values need. */
function classeColonne(colonne: ColonneCompacte): string {
  if (colonne.estMontant) return " col-montant";
  return colonne.type === "date" ? " col-date" : "";
}

export function TableCompacte(props: ProprietesTable) {
  const { module, lignes, tri, selection, devise } = props;
  const colonnes = useMemo(() => colonnesListeCompacte(module), [module]);
  const { corps, debut, fin, espaceAvant, espaceApres } = useFenetre(lignes.length, HAUTEUR_LIGNE);
  const toutCoche = lignes.length > 0 && selection.size === lignes.length;
  const avecTotaux = lignes.length > 0 && colonnes.some((c) => c.estMontant);
  const totaux = useMemo(() => {
    const fiches = lignes.map((l) => l.fiche);
    return new Map(
      colonnes.filter((c) => c.estMontant).map((c) => [c.cle, totalColonne(fiches, c.cle)]),
    );
  }, [lignes, colonnes]);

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
              <th key={colonne.cle} class={`aligne-${colonne.align}${classeColonne(colonne)}`}>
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
                      ? formaterMontant(totaux.get(colonne.cle) ?? 0, devise)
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
