// Which screens a role may open. A refused navigation does nothing and shows nothing.
import type { DroitsRole } from "../../records/roles/roles";
import type { CleEcran } from "./catalogueEcrans";

export function ecranAutorise(
  ecran: CleEcran,
  droits: DroitsRole,
  modeSecondaire: boolean,
): boolean {
  switch (ecran) {
    case "equipe":
      return !modeSecondaire && droits.peutGererEquipe;
    case "journal":
      return !modeSecondaire && droits.peutVoirAudit;
    case "parametres":
      return !modeSecondaire && droits.peutGererParametres;
    default:
      return true;
  }
}
