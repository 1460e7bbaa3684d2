// Turns a store failure into the French message shown on the screen's message line.

/**
 * French message for a failed store operation; `action` says what was attempted
 * ("Enregistrement"). `atomique` tells whether the operation ran as one
 * transaction, in which case nothing of it was kept.
 */
export function messageEchecBase(action: string, erreur: unknown, atomique = true): string {
  const nom = erreur instanceof Error ? erreur.name : "";
  const suite = atomique
    ? " Aucune donnée n'a été modifiée."
    : " Une partie des écritures a pu être faite.";
  if (nom === "QuotaExceededError" || (erreur instanceof Error && /quota/i.test(erreur.message))) {
    return `${action} impossible : l'espace de stockage de l'appareil est plein.${suite}`;
  }
  if (nom === "DataCloneError") {
    return `${action} impossible : une valeur ne peut pas être enregistrée.${suite}`;
  }
  if (nom === "DatabaseClosedError" || nom === "OpenFailedError" || nom === "InvalidStateError") {
    return `${action} impossible : la base locale n'est pas accessible. Fermez puis rouvrez l'application.`;
  }
  return `${action} impossible : la base locale a signalé une erreur.${suite}`;
}
