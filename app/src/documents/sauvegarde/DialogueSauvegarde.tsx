// The backup dialog: one pass-phrase field, the step under way while the key is
// derived and the data encrypted or decrypted, and the confirmation. The phrase
// lives only in this component's state and goes with it when the dialog closes.
import { useEffect, useId, useRef, useState } from "preact/hooks";
import { Dialogue } from "../../ui/dialogue/Dialogue";
import type { SuiviSauvegarde } from "./operations";
import { phraseAcceptable } from "./sauvegarde";

export type ModeSauvegarde = "export" | "import";

export const MESSAGE_PHRASE_COURTE = "La phrase secrète doit contenir au moins 6 caractères.";

export type EtapeAffichee = Parameters<SuiviSauvegarde>[0];

const LIBELLES_ETAPES: Record<EtapeAffichee, string> = {
  lecture: "Lecture des données…",
  derivation: "Dérivation de la clé (PBKDF2 600 000 itérations)…",
  chiffrement: "Chiffrement AES-256-GCM…",
  dechiffrement: "Déchiffrement et vérification…",
  enregistrement: "Enregistrement du fichier…",
  restauration: "Restauration des fiches…",
};

/** What a confirmation reports back: close the dialog, or keep it open with a message. */
export type IssueDialogue = { fermer: true } | { fermer: false; erreur: string };

export interface ProprietesDialogueSauvegarde {
  mode: ModeSauvegarde;
  /** Runs the export or the restore with the phrase; progress goes to `suivi`. */
  executer: (phrase: string, suivi: SuiviSauvegarde) => Promise<IssueDialogue>;
  fermer: () => void;
}

export function DialogueSauvegarde({ mode, executer, fermer }: ProprietesDialogueSauvegarde) {
  const id = useId();
  const [phrase, setPhrase] = useState("");
  const [erreur, setErreur] = useState("");
  const [etape, setEtape] = useState<{ nom: EtapeAffichee; part?: number } | null>(null);
  // A click followed by Enter must not start a second run: the flag is set before any render.
  const enCours = useRef(false);
  const champ = useRef<HTMLInputElement>(null);
  // After the dialog has focused its panel: the phrase field is where typing goes.
  useEffect(() => {
    const minuterie = setTimeout(() => champ.current?.focus());
    return () => clearTimeout(minuterie);
  }, []);

  const confirmer = async () => {
    if (enCours.current) return;
    if (!phraseAcceptable(phrase)) {
      setErreur(MESSAGE_PHRASE_COURTE);
      return;
    }
    enCours.current = true;
    setErreur("");
    setEtape({ nom: "lecture" });
    try {
      const issue = await executer(phrase, (nom, part) => setEtape({ nom, part }));
      if (issue.fermer) return fermer();
      setErreur(issue.erreur);
    } finally {
      enCours.current = false;
      setEtape(null);
    }
  };

  const occupe = etape !== null;
  const pourcent =
    etape?.part === undefined ? undefined : Math.floor(Math.min(1, etape.part) * 100);
  return (
    <Dialogue
      titre="Sauvegarde chiffrée AES-256-GCM"
      titreMasque
      classe="dialogue-sauvegarde"
      testId="modal-sauvegarde"
      fermerSurVoile={false}
      onFermer={occupe ? undefined : fermer}
    >
      <h2>
        {mode === "export"
          ? "Exporter une sauvegarde chiffrée"
          : "Restaurer une sauvegarde chiffrée"}
      </h2>
      <p>
        Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette
        phrase secrète.
      </p>
      <div class="champ-formulaire">
        <label for={`${id}-phrase`}>Phrase secrète *</label>
        {/* No form element and no autocomplete: browsers neither fill nor offer to keep it. */}
        <input
          ref={champ}
          id={`${id}-phrase`}
          type="password"
          data-testid="input-phrase-sauvegarde"
          placeholder="6 caractères minimum"
          autoComplete="off"
          autoCapitalize="off"
          autoCorrect="off"
          spellcheck={false}
          readOnly={occupe}
          value={phrase}
          onInput={(e) => {
            setPhrase(e.currentTarget.value);
            setErreur("");
          }}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              void confirmer();
            }
          }}
        />
      </div>
      {erreur ? (
        <p class="ligne-erreur" role="alert" data-testid="erreur-sauvegarde">
          {erreur}
        </p>
      ) : null}
      {etape ? (
        <div class="etape-sauvegarde" role="status" data-testid="progression-sauvegarde">
          <span>
            {LIBELLES_ETAPES[etape.nom]}
            {pourcent === undefined ? "" : ` ${pourcent} %`}
          </span>
          <div
            class="progression"
            role="progressbar"
            aria-label={LIBELLES_ETAPES[etape.nom]}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={pourcent}
          >
            {pourcent === undefined ? (
              <div class="progression-barre" />
            ) : (
              <div
                class="progression-barre progression-mesuree"
                style={{ width: `${pourcent}%` }}
              />
            )}
          </div>
        </div>
      ) : null}
      <div class="boutons-dialogue">
        <button type="button" class="bouton-secondaire" disabled={occupe} onClick={fermer}>
          Annuler
        </button>
        <button
          type="button"
          class="bouton-principal"
          data-testid="confirmer-sauvegarde"
          disabled={occupe}
          onClick={() => void confirmer()}
        >
          {mode === "export" ? "Chiffrer et enregistrer" : "Déchiffrer et restaurer"}
        </button>
      </div>
    </Dialogue>
  );
}
