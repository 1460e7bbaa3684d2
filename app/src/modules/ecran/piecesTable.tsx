// Pieces both list tables share: the column widths, the selection boxes, a selectable row,
// the windowed body and the sort mark.
import type { ComponentChildren } from "preact";
import { CLE_ACTIONS } from "./largeursColonnes";
import type { useFenetre } from "./fenetrage";
import type { EtatTri } from "./tri";

export function marqueTri(tri: EtatTri | null, cle: string, asc: string, desc: string): string {
  if (!tri || tri.colonne !== cle) return "";
  return tri.sens === "asc" ? asc : desc;
}

/** Header cell that selects or clears every row. */
export function CaseToutSelectionner(props: {
  coche: boolean;
  onChange: () => void;
  title?: string;
}) {
  return (
    <th class="cellule-choix">
      <input
        type="checkbox"
        aria-label="Tout sélectionner"
        title={props.title}
        checked={props.coche}
        onChange={props.onChange}
      />
    </th>
  );
}

/** A row led by its selection box; `libelle` names the record for screen readers. */
export function LigneSelectionnable(props: {
  id: string;
  libelle: string;
  selection: ReadonlySet<string>;
  onBasculer: (id: string) => void;
  children: ComponentChildren;
}) {
  const { id, selection } = props;
  return (
    <tr class={selection.has(id) ? "ligne-selectionnee" : undefined}>
      <td class="cellule-choix">
        <input
          type="checkbox"
          aria-label={`Sélectionner ${props.libelle}`}
          checked={selection.has(id)}
          onChange={() => props.onBasculer(id)}
        />
      </td>
      {props.children}
    </tr>
  );
}

/** Table body holding the visible rows, with spacer rows standing for the others. */
export function CorpsFenetre(props: {
  fenetre: ReturnType<typeof useFenetre>;
  children: ComponentChildren;
}) {
  const { corps, espaceAvant, espaceApres } = props.fenetre;
  return (
    <tbody ref={corps}>
      {espaceAvant > 0 && <tr aria-hidden="true" style={{ height: `${espaceAvant}px` }} />}
      {props.children}
      {espaceApres > 0 && <tr aria-hidden="true" style={{ height: `${espaceApres}px` }} />}
    </tbody>
  );
}

/**
 * Widths of the columns: the selection box, then each data column (a measured width, or
 * a share of what is left), then the actions column.
 */
export function GroupeColonnes(props: {
  cles: readonly string[];
  largeurs: ReadonlyMap<string, number> | null;
}) {
  const actions = props.largeurs?.get(CLE_ACTIONS);
  return (
    <colgroup>
      <col />
      {props.cles.map((cle) => {
        const largeur = props.largeurs?.get(cle);
        return <col key={cle} style={largeur ? { width: `${largeur}px` } : undefined} />;
      })}
      <col style={actions ? { width: `${actions}px` } : undefined} />
    </colgroup>
  );
}
