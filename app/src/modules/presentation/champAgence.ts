// Attributes that place one form field in its row: its percentage on wide
// screens and its half or full column on phones (see agencement.css).
import type { ColonneMobile } from "./agencement";
import type { ProfilLargeur } from "./profilLargeur";
import "./agencement.css";

export interface ReglageLargeur {
  ratioPct?: number;
  profilLargeur?: ProfilLargeur;
  ligneIndex?: number;
  mobCol?: ColonneMobile;
}

export interface AttributsChampAgence {
  class: string;
  style: Record<string, string>;
  "data-profil": ProfilLargeur;
  "data-mob-col": ColonneMobile;
  "data-ligne"?: number;
}

/** Wrapper attributes of a form field; absent settings take 25 %, "modere" and "full". */
export function attributsChampAgence(reglage: ReglageLargeur): AttributsChampAgence {
  const ratio = reglage.ratioPct ?? 25;
  return {
    class: "champ-agence",
    style: { "--pourcentage-champ": `${ratio}%` },
    "data-profil": reglage.profilLargeur ?? "modere",
    "data-mob-col": reglage.mobCol ?? "full",
    ...(reglage.ligneIndex === undefined ? {} : { "data-ligne": reglage.ligneIndex }),
  };
}
