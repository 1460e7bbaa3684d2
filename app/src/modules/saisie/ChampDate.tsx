// Date field of every form: masks what is typed into JJ/MM/AAAA, checks it while
// typing and on leaving, selects the day, month or year on a double click or
// double tap, and offers the French calendar and the system date picker.
import { useEffect, useRef, useState } from "preact/hooks";
import type { JSX } from "preact";
import { ecouterRetourCouche } from "../../ui/retour/notificationsRetour";
import { attributsChampAgence, presentationChamp, type ReglageLargeur } from "../presentation";
import { CalendrierDate } from "./CalendrierDate";
import { moisInitial, type MoisAffiche } from "./calendrier";
import {
  MESSAGE_DATE_OBLIGATOIRE,
  isoVersJjMmAaaa,
  masquerDateSaisie,
  segmentDateAuCurseur,
  validerDateProgressive,
  validerDateStricte,
} from "../../commun/dates";
import { dateDuJour } from "../../commun/horloge";
import "./champDate.css";

export interface ProprietesChampDate extends ReglageLargeur {
  /** Field key: names the input and every test id of the field. */
  id: string;
  /** Full label of the field. */
  libelle: string;
  valeur: string;
  obligatoire?: boolean;
  /** Message from the form after a save attempt; the field's own message wins. */
  erreurExterne?: string;
  /** Shows the hint under the field, as every other field of the form does (not on phones). */
  afficherAide?: boolean;
  onChange: (valeur: string) => void;
}

const DELAI_DOUBLE_TAPE_MS = 320;

function selectionnerSegment(input: HTMLInputElement, position: number): void {
  const [debut, fin] = segmentDateAuCurseur(position);
  input.setSelectionRange(debut, Math.min(fin, input.value.length));
}

export function ChampDate(props: ProprietesChampDate) {
  const { id, valeur, onChange } = props;
  const obligatoire = props.obligatoire === true;
  const presentation = presentationChamp({
    cle: id,
    libelle: props.libelle,
    type: "date",
    obligatoire,
  });
  const label = presentation.label;
  const [erreur, setErreur] = useState<string | undefined>(undefined);
  const [ouvertSur, setOuvertSur] = useState<MoisAffiche | undefined>(undefined);
  const racine = useRef<HTMLDivElement>(null);
  const saisie = useRef<HTMLInputElement>(null);
  const selecteurSysteme = useRef<HTMLInputElement>(null);
  const caretDuClic = useRef<number | null>(null);
  const derniereTape = useRef(0);
  const dernierSignale = useRef(valeur);
  const ouvert = ouvertSur !== undefined;

  // A value set from outside (record loaded, draft restored, remote change) makes the
  // field's own message stale; the form's message, if any, shows instead.
  useEffect(() => {
    if (valeur !== dernierSignale.current) {
      dernierSignale.current = valeur;
      setErreur(undefined);
    }
  }, [valeur]);

  const signaler = (nouvelle: string) => {
    dernierSignale.current = nouvelle;
    onChange(nouvelle);
  };

  const fermer = () => setOuvertSur(undefined);

  useEffect(() => {
    if (!ouvert) return undefined;
    const surTouche = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopImmediatePropagation();
      fermer();
    };
    const surPression = (e: Event) => {
      if (racine.current && !racine.current.contains(e.target as Node)) fermer();
    };
    document.addEventListener("keydown", surTouche, true);
    document.addEventListener("pointerdown", surPression, true);
    const arreterRetour = ecouterRetourCouche(() => {
      fermer();
      return true;
    }, true);
    return () => {
      document.removeEventListener("keydown", surTouche, true);
      document.removeEventListener("pointerdown", surPression, true);
      arreterRetour();
    };
  }, [ouvert]);

  /** A date chosen in a picker: written, checked strictly, reported, calendar closed. */
  const ecrireDateChoisie = (date: string) => {
    signaler(date);
    setErreur(validerDateStricte(date).erreur);
    fermer();
  };

  const surSaisie = (e: JSX.TargetedEvent<HTMLInputElement>) => {
    const masque = masquerDateSaisie(e.currentTarget.value);
    // The value reported may equal the previous one (a letter typed): put the mask back here.
    if (e.currentTarget.value !== masque) e.currentTarget.value = masque;
    signaler(masque);
    setErreur(validerDateProgressive(masque, obligatoire).erreur);
  };

  const surSortie = () => {
    const texte = saisie.current?.value ?? valeur;
    if (texte.trim() === "") setErreur(obligatoire ? MESSAGE_DATE_OBLIGATOIRE : undefined);
    else setErreur(validerDateStricte(texte).erreur);
  };

  const surToucherFin = () => {
    const maintenant = Date.now();
    if (maintenant - derniereTape.current <= DELAI_DOUBLE_TAPE_MS) {
      derniereTape.current = 0;
      // The caret moves after the touch ends; read it once the browser placed it.
      setTimeout(() => {
        if (saisie.current) selectionnerSegment(saisie.current, saisie.current.selectionStart ?? 0);
      }, 0);
    } else {
      derniereTape.current = maintenant;
    }
  };

  const ouvrirSelecteurSysteme = () => {
    const selecteur = selecteurSysteme.current;
    if (!selecteur) return;
    try {
      selecteur.showPicker();
    } catch {
      // Older web views have no showPicker, or refuse it: a click opens the picker there.
      selecteur.click();
    }
  };

  const erreurAffichee = erreur ?? props.erreurExterne;
  const idErreur = `erreur-date-${id}`;
  const idAide = `aide-date-${id}`;

  return (
    <div
      ref={racine}
      {...attributsChampAgence(props)}
      class={`champ-agence champ-date${ouvert ? " calendrier-ouvert" : ""}`}
    >
      <div class="entete-champ">
        <label for={id} title={presentation.tooltip}>
          {label}
          {obligatoire ? " *" : ""}
        </label>
        <span class="marque-aide" title={presentation.hint} aria-hidden="true">
          ?
        </span>
      </div>
      <div class="champ-date-saisie">
        <input
          ref={saisie}
          id={id}
          name={id}
          type="text"
          placeholder="JJ/MM/AAAA"
          maxLength={10}
          inputMode="numeric"
          autoComplete="off"
          value={valeur}
          required={obligatoire}
          aria-required={obligatoire}
          aria-invalid={erreurAffichee ? true : undefined}
          aria-describedby={
            [props.afficherAide ? idAide : "", erreurAffichee ? idErreur : ""]
              .filter(Boolean)
              .join(" ") || undefined
          }
          onInput={surSaisie}
          onBlur={surSortie}
          onMouseDown={(e) => {
            // Keeps the browser's own word selection from fighting the segment selection.
            if (e.detail > 1) e.preventDefault();
          }}
          onClick={(e) => {
            if (e.detail === 1) caretDuClic.current = e.currentTarget.selectionStart;
          }}
          onDblClick={(e) => {
            const input = e.currentTarget;
            selectionnerSegment(input, caretDuClic.current ?? input.selectionStart ?? 0);
          }}
          onTouchEnd={surToucherFin}
        />
        <button
          type="button"
          class="champ-date-bouton"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${label}`}
          aria-expanded={ouvert}
          data-testid={`calendrier-${id}`}
          onClick={() => (ouvert ? fermer() : setOuvertSur(moisInitial(valeur, dateDuJour())))}
        >
          <svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true" focusable="false">
            <rect
              x="3"
              y="5"
              width="18"
              height="16"
              rx="2"
              fill="none"
              stroke="currentColor"
              stroke-width="2"
            />
            <path d="M3 10h18M8 3v4M16 3v4" fill="none" stroke="currentColor" stroke-width="2" />
          </svg>
        </button>
        {/* Reached through « Système » only: kept out of the accessibility tree. */}
        <label class="champ-date-cache" for={`datepicker-${id}`} aria-hidden="true">
          Sélecteur système de date
        </label>
        <input
          ref={selecteurSysteme}
          id={`datepicker-${id}`}
          class="champ-date-systeme"
          type="date"
          tabIndex={-1}
          aria-hidden="true"
          data-testid={`datepicker-${id}`}
          onChange={(e) => {
            const iso = e.currentTarget.value;
            if (iso) ecrireDateChoisie(isoVersJjMmAaaa(iso));
          }}
        />
      </div>
      {ouvertSur && (
        <CalendrierDate
          id={id}
          libelle={label}
          valeur={valeur}
          initial={ouvertSur}
          onChoisirJour={ecrireDateChoisie}
          onAujourdHui={() => {
            signaler(dateDuJour());
            setErreur(undefined);
            fermer();
          }}
          onSysteme={ouvrirSelecteurSysteme}
          onFermer={fermer}
        />
      )}
      {props.afficherAide && (
        <small id={idAide} class="aide-champ">
          {presentation.hint}
        </small>
      )}
      {erreurAffichee && (
        <p class="champ-date-erreur" id={idErreur} role="alert" data-testid={idErreur}>
          {erreurAffichee}
        </p>
      )}
    </div>
  );
}
