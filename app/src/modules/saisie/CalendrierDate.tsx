// French calendar pop-over of a date field: decade jumps, month and year lists,
// Monday-first day grid, and the foot buttons. It only reports choices; the
// field writes the value and closes it.
import { useState } from "preact/hooks";
import {
  ANNEE_MAX_CALENDRIER,
  ANNEE_MIN_CALENDRIER,
  ANNEES_CALENDRIER,
  JOURS_SEMAINE,
  MOIS_FRANCAIS,
  PAS_DECENNIE,
  grilleDuMois,
  lireDateValide,
  type MoisAffiche,
  texteDate,
} from "./calendrier";

interface ProprietesCalendrier {
  id: string;
  libelle: string;
  valeur: string;
  initial: MoisAffiche;
  onChoisirJour: (date: string) => void;
  onAujourdHui: () => void;
  onSysteme: () => void;
  onFermer: () => void;
}

export function CalendrierDate(props: ProprietesCalendrier) {
  const { id } = props;
  const [affiche, setAffiche] = useState<MoisAffiche>(props.initial);
  const choisie = lireDateValide(props.valeur);
  const cellules = grilleDuMois(affiche.mois, affiche.annee);
  const decaler = (pas: number) =>
    setAffiche((a) => ({
      ...a,
      annee: Math.min(ANNEE_MAX_CALENDRIER, Math.max(ANNEE_MIN_CALENDRIER, a.annee + pas)),
    }));

  return (
    <div
      class="calendrier-date"
      role="dialog"
      aria-label={`Calendrier — ${props.libelle}`}
      data-testid={`calendrier-popover-${id}`}
    >
      <div class="calendrier-navigation">
        <button
          type="button"
          title="Reculer de 10 ans"
          data-testid={`cal-decennie-moins-${id}`}
          onClick={() => decaler(-PAS_DECENNIE)}
        >
          -10a
        </button>
        <label class="champ-date-cache" for={`cal-mois-${id}`}>
          Mois affiché
        </label>
        <select
          id={`cal-mois-${id}`}
          data-testid={`cal-mois-${id}`}
          value={String(affiche.mois)}
          onChange={(e) => {
            const mois = Number(e.currentTarget.value);
            setAffiche((a) => ({ ...a, mois }));
          }}
        >
          {MOIS_FRANCAIS.map((nom, i) => (
            <option key={nom} value={String(i + 1)}>
              {nom}
            </option>
          ))}
        </select>
        <label class="champ-date-cache" for={`cal-annee-${id}`}>
          Année affichée
        </label>
        <select
          id={`cal-annee-${id}`}
          data-testid={`cal-annee-${id}`}
          value={String(affiche.annee)}
          onChange={(e) => {
            const annee = Number(e.currentTarget.value);
            setAffiche((a) => ({ ...a, annee }));
          }}
        >
          {ANNEES_CALENDRIER.map((annee) => (
            <option key={annee} value={String(annee)}>
              {annee}
            </option>
          ))}
        </select>
        <button
          type="button"
          title="Avancer de 10 ans"
          data-testid={`cal-decennie-plus-${id}`}
          onClick={() => decaler(PAS_DECENNIE)}
        >
          +10a
        </button>
      </div>
      <div class="calendrier-grille">
        {JOURS_SEMAINE.map((jour) => (
          <span key={jour} class="calendrier-jour-semaine" aria-hidden="true">
            {jour}
          </span>
        ))}
        {cellules.map((jour, i) => {
          if (jour === null) return <span key={`vide-${i}`} class="calendrier-vide" />;
          const texte = texteDate(jour, affiche.mois, affiche.annee);
          const estChoisi =
            choisie !== undefined &&
            choisie.jour === jour &&
            choisie.mois === affiche.mois &&
            choisie.annee === affiche.annee;
          return (
            <button
              key={texte}
              type="button"
              class={estChoisi ? "calendrier-jour jour-choisi" : "calendrier-jour"}
              title={texte}
              aria-current={estChoisi ? "date" : undefined}
              onClick={() => props.onChoisirJour(texte)}
            >
              {jour}
            </button>
          );
        })}
      </div>
      <div class="calendrier-pied">
        <button type="button" onClick={props.onAujourdHui}>
          Aujourd'hui
        </button>
        <button type="button" title="Sélecteur système" onClick={props.onSysteme}>
          Système
        </button>
        <button type="button" onClick={props.onFermer}>
          Fermer
        </button>
      </div>
    </div>
  );
}
