// Client documents of a job (module 1): the quote, and the invoice with its own
// number, only on the owner's device (a phone or training mode offers the quote).
import { useState } from "preact/hooks";
import { dateDuJour } from "../../commun/horloge";
import {
  construireDemandeDevisFacture,
  type TypePieceClient,
} from "../../documents/devis/demandeDevisFacture";
import { exporterDevisFacture } from "../../documents/devis/exportDevisFacture";
import type { StructureDocument } from "../../documents/types";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { baseCourante } from "../../records/store";
import { attribuerNumeroFacture } from "../../records/store/numerosFactures";

/** The module whose records are jobs a client signs for. */
export const TABLE_CHANTIERS = "chantiers_peinture";
const TABLE_CONTACTS = "clients_equipe";

async function lireContacts(): Promise<Record<string, unknown>[]> {
  try {
    return await baseCourante().tableModule(TABLE_CONTACTS).toArray();
  } catch {
    // Without the contacts the document simply prints no phone.
    return [];
  }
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
}) {
  const [enCours, setEnCours] = useState(false);
  if (p.module.table !== TABLE_CHANTIERS) return null;

  const produire = async (type: TypePieceClient) => {
    if (enCours) return;
    setEnCours(true);
    try {
      const date = dateDuJour();
      let numero = String(p.fiche.numero_chantier ?? "");
      if (type === "facture") {
        const annee = Number(date.slice(6, 10));
        const attribue = await attribuerNumeroFacture(
          TABLE_CHANTIERS,
          String(p.fiche.id ?? ""),
          annee,
          p.utilisateur,
        );
        if (!attribue.ok) {
          p.onMessage(attribue.message);
          return;
        }
        numero = attribue.numero;
      }
      const demande = construireDemandeDevisFacture({
        type,
        fiche: p.fiche,
        numero,
        dateDocument: date,
        structure: p.structure,
        devise: p.devise,
        contacts: await lireContacts(),
      });
      p.onMessage((await exporterDevisFacture(demande)).message);
    } finally {
      setEnCours(false);
    }
  };

  return (
    <>
      <button
        type="button"
        data-testid={`devis-client-${p.module.id}`}
        disabled={enCours}
        onClick={() => void produire("devis")}
      >
        Devis client (PDF)
      </button>
      {p.factureAutorisee && (
        <button
          type="button"
          data-testid={`facture-client-${p.module.id}`}
          disabled={enCours}
          onClick={() => void produire("facture")}
        >
          Facture client (PDF)
        </button>
      )}
    </>
  );
}
