// The two backup actions of the settings screen: "Exporter sauvegarde AES-256-GCM"
// and the file chooser "Restaurer sauvegarde", each opening the backup dialog.
import "./sauvegarde.css";
import { useId, useState } from "preact/hooks";
import type { ResultatRestauration } from "../../records/store";
import { DialogueSauvegarde, type IssueDialogue, type ModeSauvegarde } from "./DialogueSauvegarde";
import { exporterSauvegarde, restaurerSauvegarde, type OptionsSauvegarde } from "./operations";

export interface ProprietesActionsSauvegarde {
  /** The settings screen's message line. */
  afficherMessage: (message: string) => void;
  /** The organisation record in force, written into the backup. */
  structure: Record<string, unknown>;
  /** Identifier of the connected account (journal user). */
  utilisateur: string;
  /** After a restore: the organisation in force and every screen's data are reloaded here. */
  apresRestauration: (resultat: ResultatRestauration) => Promise<unknown> | void;
  /** Engine and iteration count (tests); the platform's and 600 000 by default. */
  options?: Pick<OptionsSauvegarde, "moteur" | "iterations">;
}

type EtatDialogue = { mode: ModeSauvegarde; fichier?: Blob } | null;

export function messageRestauration(r: ResultatRestauration): string {
  return `Sauvegarde restaurée : ${r.tablesRestaurees} module(s), ${r.lignesRestaurees} fiche(s).`;
}

export function ActionsSauvegarde(props: ProprietesActionsSauvegarde) {
  const id = useId();
  const [dialogue, setDialogue] = useState<EtatDialogue>(null);

  const executer = async (
    phrase: string,
    suivi: OptionsSauvegarde["suivi"],
  ): Promise<IssueDialogue> => {
    if (dialogue?.mode === "export") {
      const r = await exporterSauvegarde(phrase, props.structure, { ...props.options, suivi });
      if (!r.ok && !r.fermer) return { fermer: false, erreur: r.message };
      props.afficherMessage(r.message);
      return { fermer: true };
    }
    const r = await restaurerSauvegarde(dialogue?.fichier ?? "", phrase, props.utilisateur, {
      ...props.options,
      suivi,
    });
    if (!r.ok) return { fermer: false, erreur: r.message };
    await props.apresRestauration(r);
    props.afficherMessage(messageRestauration(r));
    return { fermer: true };
  };

  return (
    <>
      <button
        type="button"
        class="bouton-secondaire"
        data-testid="btn-exporter-sauvegarde"
        onClick={() => setDialogue({ mode: "export" })}
      >
        Exporter sauvegarde AES-256-GCM
      </button>
      <label
        class="bouton-secondaire bouton-fichier"
        for={`${id}-fichier`}
        tabIndex={0}
        onKeyDown={(e) => {
          if (e.key === "Enter" || e.key === " ") {
            e.preventDefault();
            document.getElementById(`${id}-fichier`)?.click();
          }
        }}
      >
        Restaurer sauvegarde
      </label>
      <input
        id={`${id}-fichier`}
        class="entree-fichier-cachee"
        type="file"
        accept="application/json,.json"
        data-testid="fichier-restaurer-sauvegarde"
        onChange={(e) => {
          const fichier = e.currentTarget.files?.[0];
          // Reset so that choosing the same file again opens the dialog again.
          e.currentTarget.value = "";
          if (fichier) setDialogue({ mode: "import", fichier });
        }}
      />
      {dialogue ? (
        <DialogueSauvegarde
          key={dialogue.mode}
          mode={dialogue.mode}
          executer={executer}
          fermer={() => setDialogue(null)}
        />
      ) : null}
    </>
  );
}
