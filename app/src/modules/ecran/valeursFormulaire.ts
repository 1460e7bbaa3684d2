// Values of the record form: initial values of a new record, values of an edited
// one, the displayed values (computed fields evaluated) and what a save writes.
import { valeurAutomatique } from "../../records/catalogue/numerosUniques";
import { appliquerCalculs } from "../../records/catalogue/regles";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { dateDuJour } from "../../commun/horloge";

/**
 * Initial value of each field of a new record: `auto` (a number none of `numerosPris`
 * holds), today for a date, first option, else "".
 */
export function valeursParDefaut(
  module: DefinitionModule,
  numerosPris: ReadonlySet<string> = new Set(),
): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    if (champ.auto) valeurs[champ.cle] = valeurAutomatique(module, champ, numerosPris);
    else if (champ.type === "date") valeurs[champ.cle] = dateDuJour();
    else if (
      (champ.type === "select" || champ.type === "statut") &&
      champ.options &&
      champ.options.length > 0
    )
      valeurs[champ.cle] = champ.options[0];
    else valeurs[champ.cle] = "";
  }
  return valeurs;
}

export function estVide(valeur: unknown): boolean {
  return (
    valeur === undefined || valeur === null || (typeof valeur === "string" && valeur.trim() === "")
  );
}

/** A new record's values: the draft where it holds something, the initial value elsewhere. */
export function valeursNouvelleFiche(
  module: DefinitionModule,
  brouillon: ValeursFiche,
  numerosPris?: ReadonlySet<string>,
): ValeursFiche {
  const defauts = valeursParDefaut(module, numerosPris);
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    const brouillonValeur = brouillon[champ.cle];
    valeurs[champ.cle] = estVide(brouillonValeur) ? defauts[champ.cle] : brouillonValeur;
  }
  return valeurs;
}

/** An existing record's values: each field's stored value (absent as ""), plus its id. */
export function valeursFicheExistante(module: DefinitionModule, fiche: ValeursFiche): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    const stockee = fiche[champ.cle];
    valeurs[champ.cle] = stockee === undefined || stockee === null ? "" : stockee;
  }
  valeurs.id = fiche.id;
  return valeurs;
}

/** Base version of an edit: the record's version when the form opened, 1 when absent. */
export function versionDeBase(fiche: ValeursFiche): number {
  const v = fiche.version_enregistrement;
  return typeof v === "number" && Number.isFinite(v) ? v : 1;
}

/** What the form shows and saves: the current values with every computed field evaluated. */
export function valeursAffichees(module: DefinitionModule, valeurs: ValeursFiche): ValeursFiche {
  return appliquerCalculs(module, valeurs);
}

/** Values handed to the store: displayed values, never an example, the edited id when editing. */
export function valeursAEnregistrer(
  module: DefinitionModule,
  valeurs: ValeursFiche,
  idEdite: string | null,
): ValeursFiche {
  const resultat: ValeursFiche = { ...valeursAffichees(module, valeurs), est_exemple: false };
  if (idEdite) resultat.id = idEdite;
  else delete resultat.id;
  return resultat;
}
