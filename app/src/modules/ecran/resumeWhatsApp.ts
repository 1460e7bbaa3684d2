// Plain-text summary of one record for a WhatsApp message ("*…*" is bold there).
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { estAffichageMontant } from "../../records/catalogue";
import { formaterMontant } from "../../commun/montants";
import { texteValeur } from "./recherche";
import { estVide } from "./valeursFormulaire";

export function resumeFicheWhatsApp(
  module: DefinitionModule,
  fiche: ValeursFiche,
  nomOrganisme: string,
  devise: string,
): string {
  const lignes = [`*${nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = fiche[champ.cle];
    if (estVide(valeur)) continue;
    const texte = estAffichageMontant(champ.cle, champ.type)
      ? formaterMontant(valeur, devise)
      : texteValeur(valeur);
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join("\n");
}
