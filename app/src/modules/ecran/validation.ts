// Checks run when a record form is saved: fields in definition order, at most one
// message per field, the first rule that applies.
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { validerDateStricte } from "../../commun/dates";
import { estVide } from "./valeursFormulaire";

export type ErreursChamps = Record<string, string>;

function estNegatif(valeur: unknown): boolean {
  const n = typeof valeur === "number" ? valeur : Number(String(valeur).trim());
  return Number.isFinite(n) && n < 0;
}

/** Error messages by field key over the displayed values; empty when the record may be saved. */
export function validerFiche(module: DefinitionModule, valeurs: ValeursFiche): ErreursChamps {
  const erreurs: ErreursChamps = {};
  for (const champ of module.champs) {
    const valeur = valeurs[champ.cle];
    const vide = estVide(valeur);
    if (champ.obligatoire && vide) {
      erreurs[champ.cle] = `Le champ « ${champ.libelle} » est obligatoire.`;
    } else if (champ.type === "date" && !vide) {
      const controle = validerDateStricte(String(valeur));
      if (!controle.valide)
        erreurs[champ.cle] = controle.erreur ?? "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
    } else if (
      (champ.type === "entier" || champ.type === "montant") &&
      !vide &&
      estNegatif(valeur)
    ) {
      erreurs[champ.cle] = `Le champ « ${champ.libelle} » ne peut pas être négatif.`;
    }
  }
  return erreurs;
}
