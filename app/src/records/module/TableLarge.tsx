// Wide list table: selection box, the module's first six columns, then actions.
// Long lists render only the rows near the viewport.
import type { DefinitionModule, ValeursFiche } from "../catalogue/types";
import { estAffichageMontant, formaterMontant } from "../saisie";
import { estExemple } from "./affichage";
import { BadgeExemple, BadgeStatut } from "./BadgeStatut";
import { useFenetre } from "./fenetrage";
import { texteValeur, type FicheIndexee } from "./recherche";
import type { EtatTri } from "./tri";
import { idFiche, type ProprietesTable } from "./proprietesTable";

const HAUTEUR_LIGNE = 48;

export function celluleValeur(
  module: DefinitionModule,
  cle: string,
  fiche: ValeursFiche,
  devise: string,
) {
  const champ = module.champs.find((c) => c.cle === cle);
  const valeur = fiche[cle];
  if (champ?.type === "statut")
    return texteValeur(valeur) === "" ? "" : <BadgeStatut statut={valeur} />;
  if (champ && estAffichageMontant(champ.cle, champ.type))
    return formaterMontant(valeur ?? 0, devise);
  return texteValeur(valeur);
}

export function marqueTri(tri: EtatTri | null, cle: string, asc: string, desc: string): string {
  if (!tri || tri.colonne !== cle) return "";
  return tri.sens === "asc" ? asc : desc;
}

export function TableLarge(props: ProprietesTable) {
  const { module, lignes, tri, selection } = props;
  const colonnes = module.colonnes.slice(0, 6);
  const { corps, debut, fin, espaceAvant, espaceApres } = useFenetre(lignes.length, HAUTEUR_LIGNE);
  const toutCoche = lignes.length > 0 && selection.size === lignes.length;

  const ligne = ({ fiche }: FicheIndexee) => {
    const id = idFiche(fiche);
    const premiere = texteValeur(fiche[colonnes[0]]) || id;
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
        {colonnes.map((cle, i) => {
          const contenu = celluleValeur(module, cle, fiche, props.devise);
          return (
            <td key={cle} title={typeof contenu === "string" ? contenu : undefined}>
              {i === 0 && estExemple(fiche) && <BadgeExemple />}
              {contenu}
            </td>
          );
        })}
        <td class="cellule-actions">
          <button type="button" class="bouton-lien" onClick={() => props.onOuvrir(fiche)}>
            Ouvrir
          </button>
          {props.peutEcrire && (
            <button
              type="button"
              class="bouton-icone"
              aria-label="Modifier"
              title="Modifier"
              onClick={() => props.onModifier(fiche)}
            >
              ✎
            </button>
          )}
        </td>
      </tr>
    );
  };

  return (
    <div class="table-defilante">
      <table class="table-module table-large">
        <thead>
          <tr>
            <th class="cellule-choix">
              <input
                type="checkbox"
                aria-label="Tout sélectionner"
                title="Tout sélectionner"
                checked={toutCoche}
                onChange={props.onToutSelectionner}
              />
            </th>
            {colonnes.map((cle) => {
              const champ = module.champs.find((c) => c.cle === cle);
              return (
                <th
                  key={cle}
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
                    title="Cliquer pour trier (double-clic pour aligner)"
                    onClick={() => props.onTrier(cle)}
                  >
                    {(champ?.libelle ?? cle) + marqueTri(tri, cle, " [A-Z]", " [Z-A]")}
                  </button>
                </th>
              );
            })}
            <th>Actions</th>
          </tr>
        </thead>
        <tbody ref={corps}>
          {espaceAvant > 0 && <tr aria-hidden="true" style={{ height: `${espaceAvant}px` }} />}
          {lignes.slice(debut, fin).map(ligne)}
          {espaceApres > 0 && <tr aria-hidden="true" style={{ height: `${espaceApres}px` }} />}
        </tbody>
      </table>
    </div>
  );
}
