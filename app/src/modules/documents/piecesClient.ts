// Client documents of a job (module 1) as the module screen produces them: the
// request built from the job, the organisation and the contacts, the invoice number
// given once, then the PDF saved, printed or shared; each returns the status text.
import { dateDuJour } from "../../commun/horloge";
import {
  construireDemandeDevisFacture,
  type DemandeDevisFacture,
  type TypePieceClient,
} from "../../documents/devis/demandeDevisFacture";
import {
  exporterDevisFacture,
  partagerDevisFacture,
} from "../../documents/devis/exportDevisFacture";
import { imprimerDevisFacture } from "../../documents/devis/impressionDevisFacture";
import type { StructureDocument } from "../../documents/types";
import type { ValeursFiche } from "../../records/catalogue/types";
import { baseCourante } from "../../records/store";
import { attribuerNumeroFacture } from "../../records/store/numerosFactures";
import { messageApresImpression } from "./actionsModule";

/** The module whose records are jobs a client signs for. */
export const TABLE_CHANTIERS = "chantiers_peinture";
const TABLE_CONTACTS = "clients_equipe";

/** What the user does with the piece. */
export type ActionPiece = "pdf" | "imprimer" | "partager";

export interface ContextePieceClient {
  structure: StructureDocument;
  devise: string;
  /** Journal user of a new invoice number. */
  utilisateur: string;
}

async function lireContacts(): Promise<Record<string, unknown>[]> {
  try {
    return await baseCourante().tableModule(TABLE_CONTACTS).toArray();
  } catch {
    // Without the contacts the document simply prints no phone.
    return [];
  }
}

/** The request of a quote (the job's number) or an invoice (its own number, given once). */
export async function preparerPieceClient(
  type: TypePieceClient,
  fiche: ValeursFiche,
  contexte: ContextePieceClient,
): Promise<{ ok: true; demande: DemandeDevisFacture } | { ok: false; message: string }> {
  const date = dateDuJour();
  let numero = String(fiche.numero_chantier ?? "");
  if (type === "facture") {
    const attribue = await attribuerNumeroFacture(
      TABLE_CHANTIERS,
      String(fiche.id ?? ""),
      Number(date.slice(6, 10)),
      contexte.utilisateur,
    );
    if (!attribue.ok) return attribue;
    numero = attribue.numero;
  }
  const demande = construireDemandeDevisFacture({
    type,
    fiche,
    numero,
    dateDocument: date,
    structure: contexte.structure,
    devise: contexte.devise,
    contacts: await lireContacts(),
  });
  return { ok: true, demande };
}

export async function executerPieceClient(
  type: TypePieceClient,
  action: ActionPiece,
  fiche: ValeursFiche,
  contexte: ContextePieceClient,
): Promise<string> {
  const prepare = await preparerPieceClient(type, fiche, contexte);
  if (!prepare.ok) return prepare.message;
  const { demande } = prepare;
  if (action === "imprimer")
    return messageApresImpression(await imprimerDevisFacture(demande), "portrait");
  if (action === "partager") return (await partagerDevisFacture(demande)).message;
  return (await exporterDevisFacture(demande)).message;
}
