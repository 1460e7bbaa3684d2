// Orientation remembered per kind of document, stored as one JSON object.

import type { Orientation } from "../types";
import { ecrireTexteLocal, lireJsonLocal, supprimerCleLocale } from "./stockageLocal";

export const CLE_ORIENTATION = "zobrix-doc-orientation-v1";

export type TypeDocument = "fiche" | "liste" | "vierge" | "contrat";

export interface PreferencesOrientation {
  fiche: Orientation;
  liste: Orientation;
  vierge: Orientation;
  contrat: Orientation;
  derniere: Orientation;
}

const CLES: (keyof PreferencesOrientation)[] = ["fiche", "liste", "vierge", "contrat", "derniere"];

/** Lists and blank forms read best in landscape; sheets, contracts and anything else in portrait. */
export function orientationRecommandee(typeDocument: string): Orientation {
  return typeDocument === "liste" || typeDocument === "vierge" ? "landscape" : "portrait";
}

export function preferencesOrientationParDefaut(): PreferencesOrientation {
  return {
    fiche: "portrait",
    liste: "landscape",
    vierge: "landscape",
    contrat: "portrait",
    derniere: "portrait",
  };
}

function estOrientation(valeur: unknown): valeur is Orientation {
  return valeur === "portrait" || valeur === "landscape";
}

/** Stored preferences; each key falls back to its default when missing or invalid. Never fails. */
export function lirePreferencesOrientation(): PreferencesOrientation {
  const preferences = preferencesOrientationParDefaut();
  const stocke = lireJsonLocal(CLE_ORIENTATION);
  if (!stocke || typeof stocke !== "object" || Array.isArray(stocke)) return preferences;
  const objet = stocke as Record<string, unknown>;
  for (const cle of CLES) {
    if (estOrientation(objet[cle])) preferences[cle] = objet[cle];
  }
  return preferences;
}

/** Stored orientation of a kind of document ("fiche", "liste", "vierge" or "contrat"). */
export function orientationPour(typeDocument: TypeDocument): Orientation {
  return lirePreferencesOrientation()[typeDocument];
}

/** Remembers the orientation of a kind (and as the last one chosen); returns the new preferences. */
export function memoriserOrientation(
  typeDocument: TypeDocument,
  orientation: Orientation,
): PreferencesOrientation {
  const preferences = {
    ...lirePreferencesOrientation(),
    [typeDocument]: orientation,
    derniere: orientation,
  };
  ecrireTexteLocal(CLE_ORIENTATION, JSON.stringify(preferences));
  return preferences;
}

/** Forgets every stored orientation; returns the recommended defaults. */
export function retablirOrientations(): PreferencesOrientation {
  supprimerCleLocale(CLE_ORIENTATION);
  return preferencesOrientationParDefaut();
}
