// Phone list: selection box, three short columns, "⋮" for the row actions, and a
// totals row for amount columns (amounts per unit stay empty there). A tap on a cell
// opens the record view.
import { useMemo } from "preact/hooks";
import { formaterMontant } from "../../commun/montants";
import { estTotalisable } from "../../records/catalogue";
import { colonnesListeCompacte, type ColonneCompacte } from "../presentation";
import { estExemple, totalColonne } from "./affichage";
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
import {
  CaseToutSelectionner,
  CorpsFenetre,
  GroupeColonnes,
  LigneSelectionnable,
  marqueTri,
} from "./piecesTable";
import { idFiche, type ProprietesTable } from "./proprietesTable";
import { texteValeur, type FicheIndexee } from "./recherche";

const HAUTEUR_LIGNE = 48;
/** Selection box and "⋮" columns (module.css). */
const LARGEURS_FIXES = 28 + 38;

function estChiffre(colonne: ColonneCompacte, rang: number): boolean {
  return estColonneChiffre(rang, colonne.type, colonne.estMontant);
}

export function TableCompacte(props: ProprietesTable) {
  const { module, lignes, tri, selection, devise } = props;
  const colonnes = useMemo(() => colonnesListeCompacte(module), [module]);
  const fenetre = useFenetre(lignes.length, HAUTEUR_LIGNE);
  const toutCoche = lignes.length > 0 && selection.size === lignes.length;
  const totalisees = useMemo(
    () =>
      colonnes.filter(
        (c) => c.estMontant && estTotalisable(module.champs.find((d) => d.cle === c.cle)),
      ),
    [module, colonnes],
  );
  const avecTotaux = lignes.length > 0 && totalisees.length > 0;
  const totaux = useMemo(() => {
    const fiches = lignes.map((l) => l.fiche);
    return new Map(totalisees.map((c) => [c.cle, totalColonne(fiches, c.cle)]));
  }, [lignes, totalisees]);
  const premierMontant = colonnes.findIndex((c, i) => i > 0 && totaux.has(c.cle));
  const etendueLibelleTotal = premierMontant > 0 ? premierMontant : 1;
  const textesTotaux = new Map(
    [...totaux].map(([cle, total]) => [cle, formaterMontant(total, devise)]),
  );
  // Widths follow every loaded record and the largest possible total (all of them).
  const chargees = props.fichesChargees ?? lignes;
  const colonnesChiffres = useMemo<ColonneChiffre[]>(() => {
    const avecBadge = contientExemple(chargees);
    const fiches = chargees.map((l) => l.fiche);
    return colonnes
      .filter((c, rang) => estChiffre(c, rang))
      .map((c, i) => ({
        cle: c.cle,
        textes: textesDeterminants(chargees, c.cle, c.estMontant, devise),
        textesGras: totalisees.includes(c)
          ? [formaterMontant(totalColonne(fiches, c.cle), devise)]
          : undefined,
        badge: i === 0 && avecBadge ? { classe: "badge-exemple court", texte: "" } : undefined,
      }));
  }, [colonnes, totalisees, chargees, devise]);
  const largeurs = useLargeursChiffres(fenetre.corps, colonnesChiffres);
  const libres = colonnes.filter((c, rang) => !estChiffre(c, rang)).length;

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
              class={`aligne-${colonne.align} cellule-ouvrante${estChiffre(colonne, i) ? " cellule-chiffre" : ""}`}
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
            aria-label={`Actions ${premiere}`}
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
      <table
        class="table-module table-compacte"
        data-testid={`liste-${module.id}`}
        style={{ minWidth: largeurMinimaleTable(largeurs, LARGEURS_FIXES, libres) }}
      >
        <GroupeColonnes cles={colonnes.map((c) => c.cle)} largeurs={largeurs} />
        <thead>
          <tr>
            <CaseToutSelectionner coche={toutCoche} onChange={props.onToutSelectionner} />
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
                <td
                  key={colonne.cle}
                  class={`aligne-${colonne.align}${totaux.has(colonne.cle) ? " cellule-chiffre" : ""}`}
                >
                  {textesTotaux.get(colonne.cle) ?? ""}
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
