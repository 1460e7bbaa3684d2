// Settings card "Orientation par défaut des impressions et exports PDF". The
// settings screen mounts it in its orientation section; it reads the stored
// preferences each time it is mounted and reports through the screen's message box.

import { useState } from "preact/hooks";
import { libelleCourtOrientation } from "../preferences/geometrie";
import {
  lirePreferencesOrientation,
  memoriserOrientation,
  retablirOrientations,
  type PreferencesOrientation,
  type TypeDocument,
} from "../preferences/orientation";
import type { Orientation } from "../types";
import { SelecteurOrientation } from "./SelecteurOrientation";

export interface ProprietesCarteOrientation {
  /** Shows a message in the settings screen's message box. */
  onMessage: (message: string) => void;
}

const RANGEES: { type: TypeDocument; libelle: string; prefixe: string; confirmation: string }[] = [
  {
    type: "fiche",
    libelle: "Fiches individuelles",
    prefixe: "param-orientation-fiche",
    confirmation: "Orientation des fiches individuelles enregistrée",
  },
  {
    type: "liste",
    libelle: "États récapitulatifs & tableaux",
    prefixe: "param-orientation-liste",
    confirmation: "Orientation des états récapitulatifs enregistrée",
  },
  {
    type: "vierge",
    libelle: "Fiches vierges terrain (PDF)",
    prefixe: "param-orientation-vierge",
    confirmation: "Orientation des fiches vierges enregistrée",
  },
];

export function CarteOrientationParametres({ onMessage }: ProprietesCarteOrientation) {
  const [preferences, setPreferences] = useState<PreferencesOrientation>(() =>
    lirePreferencesOrientation(),
  );

  const changer = (type: TypeDocument, confirmation: string, orientation: Orientation) => {
    setPreferences(memoriserOrientation(type, orientation));
    onMessage(`${confirmation} : ${libelleCourtOrientation(orientation)}.`);
  };

  return (
    <section
      class="doc-carte"
      data-testid="bloc-orientation-parametres"
      aria-labelledby="titre-orientation-parametres"
    >
      <h2 id="titre-orientation-parametres">
        Orientation par défaut des impressions et exports PDF
      </h2>
      <p>
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et
        fichiers PDF. Vous pouvez aussi la modifier à tout moment juste avant d'imprimer ou
        d'exporter.
      </p>
      {RANGEES.map((rangee) => (
        <div class="doc-rangee-orientation" key={rangee.type}>
          <span class="doc-rangee-libelle">{rangee.libelle}</span>
          <SelecteurOrientation
            valeur={preferences[rangee.type]}
            typeDocument={rangee.type}
            testIdPrefix={rangee.prefixe}
            onChange={(orientation) => changer(rangee.type, rangee.confirmation, orientation)}
          />
        </div>
      ))}
      <button
        type="button"
        class="doc-bouton"
        data-testid="btn-reset-orientation"
        onClick={() => {
          setPreferences(retablirOrientations());
          onMessage(
            "Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).",
          );
        }}
      >
        Rétablir les recommandations (Portrait / Paysage)
      </button>
    </section>
  );
}
