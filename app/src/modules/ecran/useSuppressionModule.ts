// Deleting from the module screen: the confirmation dialog's state and the delete itself.
import { useState } from "preact/hooks";
import type { DefinitionModule } from "../../records/catalogue/types";
import type { DroitsRole } from "../../records/roles";
import {
  supprimerDepuisEcran,
  type ResultatSuppression,
  type SourceDonnees,
} from "./operationsModule";
import type { OperationUnique } from "./useOperationUnique";

const ECHEC_SUPPRESSION: ResultatSuppression = {
  ok: false,
  fermerDialogue: false,
  message: "Suppression non appliquée.",
};

export interface ContexteSuppression {
  module: DefinitionModule;
  droits: DroitsRole;
  source: () => SourceDonnees;
  operation: OperationUnique;
  onMessage: (message: string) => void;
  /** After the records are gone, with their ids. */
  apresSuppression: (ids: readonly string[]) => Promise<void>;
}

export function useSuppressionModule(c: ContexteSuppression) {
  const [demande, setDemande] = useState<{ ids: string[]; cible: string } | null>(null);

  const demander = (ids: string[], cible: string) => {
    if (!c.droits.peutSupprimer) {
      c.onMessage("Votre rôle ne permet pas la suppression d'enregistrements.");
      return;
    }
    setDemande({ ids, cible });
  };

  const confirmer = async () => {
    if (!demande || c.operation.occupee()) return;
    const { ids } = demande;
    const resultat = await c.operation.executer(
      () => supprimerDepuisEcran(c.module, ids, c.source()),
      ECHEC_SUPPRESSION,
    );
    if (!resultat) return;
    if (!resultat.ok) {
      if (resultat.fermerDialogue) setDemande(null);
      c.onMessage(resultat.message);
      return;
    }
    setDemande(null);
    await c.apresSuppression(ids);
  };

  return { demande, demander, confirmer, annuler: () => setDemande(null) };
}
