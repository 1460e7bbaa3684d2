// Buttons of the client documents of a job (module 1), in the record view and the row
// actions: the quote, and the invoice only on the owner's device outside training (a
// phone or training mode offers the quote alone); each saved as PDF, printed or shared.
import { useState } from "preact/hooks";
import type { TypePieceClient } from "../../documents/devis/demandeDevisFacture";
import type { StructureDocument } from "../../documents/types";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { executerPieceClient, TABLE_CHANTIERS, type ActionPiece } from "./piecesClient";

export { TABLE_CHANTIERS } from "./piecesClient";

const LIBELLES: Record<TypePieceClient, Record<ActionPiece, string>> = {
  devis: {
    pdf: "Devis client (PDF)",
    imprimer: "Imprimer le devis",
    partager: "Devis par WhatsApp",
  },
  facture: {
    pdf: "Facture client (PDF)",
    imprimer: "Imprimer la facture",
    partager: "Facture par WhatsApp",
  },
};

const TEST_IDS: Record<ActionPiece, string> = {
  pdf: "client",
  imprimer: "imprimer",
  partager: "whatsapp",
};

/** Whether a module's records have client documents. */
export function aPiecesClient(module: DefinitionModule): boolean {
  return module.table === TABLE_CHANTIERS;
}

export function ActionsPiecesClient(p: {
  module: DefinitionModule;
  fiche: ValeursFiche;
  structure: StructureDocument;
  devise: string;
  utilisateur: string;
  /** Invoices are numbered only in the owner's own store. */
  factureAutorisee: boolean;
  onMessage: (message: string) => void;
  /** Called on a click before the work starts (the row actions sheet closes). */
  avantAction?: () => void;
}) {
  const [enCours, setEnCours] = useState(false);
  if (!aPiecesClient(p.module)) return null;

  const produire = async (type: TypePieceClient, action: ActionPiece) => {
    if (enCours) return;
    setEnCours(true);
    p.avantAction?.();
    try {
      p.onMessage(
        await executerPieceClient(type, action, p.fiche, {
          structure: p.structure,
          devise: p.devise,
          utilisateur: p.utilisateur,
        }),
      );
    } finally {
      setEnCours(false);
    }
  };

  const types: TypePieceClient[] = p.factureAutorisee ? ["devis", "facture"] : ["devis"];
  return (
    <>
      {types.flatMap((type) =>
        (["pdf", "imprimer", "partager"] as const).map((action) => (
          <button
            key={`${type}-${action}`}
            type="button"
            data-testid={
              action === "pdf"
                ? `${type}-client-${p.module.id}`
                : `${TEST_IDS[action]}-${type}-${p.module.id}`
            }
            disabled={enCours}
            onClick={() => void produire(type, action)}
          >
            {LIBELLES[type][action]}
          </button>
        )),
      )}
    </>
  );
}
