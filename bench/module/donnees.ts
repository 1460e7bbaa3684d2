// Generated records for the bench: varied texts, dates, amounts and statuses.
import type { DefinitionModule, ValeursFiche } from "../../app/src/records/catalogue/types";
import { appliquerCalculs } from "../../app/src/records/catalogue/regles";

const MOTS = [
  "Villa",
  "Immeuble",
  "Boutique",
  "Façade",
  "Salon",
  "Bureau",
  "École",
  "Église",
  "Hôtel",
  "Résidence",
];
const QUARTIERS = [
  "Bacongo",
  "Poto-Poto",
  "Moungali",
  "Ouenzé",
  "Talangaï",
  "Mfilou",
  "Makélékélé",
  "Djiri",
];

function pseudoAleatoire(graine: number): () => number {
  let etat = graine >>> 0;
  return () => {
    etat = (etat * 1664525 + 1013904223) >>> 0;
    return etat / 2 ** 32;
  };
}

export function genererFiches(module: DefinitionModule, nombre: number): ValeursFiche[] {
  const hasard = pseudoAleatoire(42);
  const choisir = <T>(liste: readonly T[]): T => liste[Math.floor(hasard() * liste.length)];
  const fiches: ValeursFiche[] = [];
  const base = Date.UTC(2026, 0, 1);
  for (let i = 0; i < nombre; i++) {
    const valeurs: ValeursFiche = {};
    for (const champ of module.champs) {
      switch (champ.type) {
        case "date": {
          const d = new Date(base + Math.floor(hasard() * 700) * 86400000);
          valeurs[champ.cle] =
            `${String(d.getUTCDate()).padStart(2, "0")}/${String(d.getUTCMonth() + 1).padStart(2, "0")}/${d.getUTCFullYear()}`;
          break;
        }
        case "select":
        case "statut":
          valeurs[champ.cle] = choisir(champ.options ?? [""]);
          break;
        case "entier":
          valeurs[champ.cle] = Math.floor(hasard() * 500);
          break;
        case "montant":
          valeurs[champ.cle] = Math.floor(hasard() * 400) * 500;
          break;
        case "textarea":
          valeurs[champ.cle] =
            `${choisir(MOTS)} ${choisir(QUARTIERS)} — ${Math.floor(hasard() * 9)} passes`;
          break;
        default:
          valeurs[champ.cle] =
            champ.cle.startsWith("numero") || champ.cle.startsWith("code")
              ? `REF-${String(i).padStart(6, "0")}`
              : `${choisir(MOTS)} ${choisir(QUARTIERS)} ${i}`;
      }
    }
    const iso = new Date(base + i * 60000).toISOString();
    fiches.push({
      ...appliquerCalculs(module, valeurs),
      id: `bench-${i}`,
      op_uuid: `op-bench-${i}`,
      version_enregistrement: 1,
      cree_le: iso,
      modifie_le: iso,
      est_exemple: i % 50 === 0,
      est_formation: false,
    });
  }
  return fiches;
}
