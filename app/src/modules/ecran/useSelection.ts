// Selected record ids of the list view.
import { useState } from "preact/hooks";
import { basculerToutSelectionner } from "./affichage";

export function useSelection() {
  const [selection, setSelection] = useState<Set<string>>(() => new Set());
  return {
    selection,
    basculer: (id: string) =>
      setSelection((actuelle) => {
        const suivante = new Set(actuelle);
        if (!suivante.delete(id)) suivante.add(id);
        return suivante;
      }),
    /** Selects every shown id, or clears them when all are already selected. */
    toutSelectionner: (idsAffiches: readonly string[]) =>
      setSelection((actuelle) => basculerToutSelectionner(actuelle, idsAffiches)),
    retirer: (ids: readonly string[]) =>
      setSelection((actuelle) => new Set([...actuelle].filter((id) => !ids.includes(id)))),
  };
}

export type SelectionModule = ReturnType<typeof useSelection>;
