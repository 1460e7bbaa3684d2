// What the window needs to know before it shows its first face: the mode, the
// accounts and the open session, the organisation record and the record counts.
import { CLE_INVITATIONS, listeInvitationsDepuis } from "../../lan/invitations/stockageInvitations";
import type { InvitationEquipe } from "../../lan/invitations/invitation";
import { creerPontServeurWifi } from "../../lan/principal/pontServeurWifi";
import type { StatutServeurWifi } from "../../lan/principal/statutServeur";
import { hoteNatifPresent } from "../../documents/hote/pontHote";
import { baseCourante } from "../../records/store/base";
import { messageEchecBase } from "../../records/store/erreurs";
import { CLE_STRUCTURE } from "../../records/store/schema";
import { lireStructure, type StructureOrganisation } from "../parametres/structure";
import type { CompteUtilisateur } from "../securite/compte";
import { lireMarqueurSession } from "../securite/marqueurSession";
import { compterFiches, type ComptesFiches } from "./compterFiches";
import {
  detecterModeSecondairePage,
  type DetecterModeSecondaire,
  type DetectionSecondaire,
} from "../../lan/secondaire/detection";

export const RAISON_DEMARRAGE =
  "Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.";

export interface EtatDemarrage {
  modeSecondaire: boolean;
  inviteParam: string;
  comptes: CompteUtilisateur[];
  compteCourant: CompteUtilisateur | null;
  verrouille: boolean;
  raisonVerrouillage: string;
  structure: StructureOrganisation;
  /** Team invitations; an unreadable stored value reads as no invitation. */
  invitations: InvitationEquipe[];
  /** The LAN server's status, read under a native host only. */
  statutWifi?: StatutServeurWifi;
  comptesFiches: ComptesFiches;
}

export type Face = "chargement" | "rejoindre" | "initialisation" | "connexion" | "shell";

/** What the window shows, tested in this order on every change. */
export function faceAffichee(etat: {
  pret: boolean;
  modeSecondaire: boolean;
  compteCourant: CompteUtilisateur | null;
  verrouille: boolean;
}): Face {
  if (!etat.pret) return "chargement";
  if (etat.modeSecondaire && !etat.compteCourant) return "rejoindre";
  if (!etat.compteCourant) return "initialisation";
  if (etat.verrouille && !etat.modeSecondaire) return "connexion";
  return "shell";
}

/** The session resumes only for an existing, active account named by the window's marker. */
export function sessionAuDemarrage(comptes: CompteUtilisateur[], marqueur: string) {
  const ouvert = marqueur ? comptes.find((c) => c.id === marqueur && c.actif === true) : undefined;
  if (ouvert) return { compteCourant: ouvert, verrouille: false, raisonVerrouillage: "" };
  return {
    compteCourant: comptes[0] ?? null,
    verrouille: comptes.length > 0,
    raisonVerrouillage: comptes.length ? RAISON_DEMARRAGE : "",
  };
}

export async function executerDemarrage(
  detecter: DetecterModeSecondaire = detecterModeSecondairePage,
): Promise<
  | { ok: true; etat: EtatDemarrage }
  | { ok: true; secondaire: DetectionSecondaire }
  | { ok: false; message: string }
> {
  const detection = await detecter();
  // A collaborator's device has no local accounts: its own root takes over.
  if (detection.estSecondaire) return { ok: true, secondaire: detection };
  const base = baseCourante();
  try {
    const comptes = (await base.comptes.toArray()) as unknown as CompteUtilisateur[];
    const session = sessionAuDemarrage(comptes, lireMarqueurSession());
    const ligneStructure = await base.parametres.get(CLE_STRUCTURE);
    const ligneInvitations = await base.meta.get(CLE_INVITATIONS);
    // A server started before the interface was reloaded shows as running.
    const statutWifi = hoteNatifPresent()
      ? await creerPontServeurWifi().lireEtatServeur()
      : undefined;
    const fiches = await compterFiches();
    if (!fiches.ok) return fiches;
    return {
      ok: true,
      etat: {
        modeSecondaire: false,
        inviteParam: detection.inviteParam,
        comptes,
        ...session,
        structure: lireStructure(ligneStructure?.valeur),
        invitations: listeInvitationsDepuis(ligneInvitations?.valeur),
        statutWifi,
        comptesFiches: fiches.comptes,
      },
    };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Ouverture des données locales", erreur) };
  }
}
