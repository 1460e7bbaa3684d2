// Foot of the team screen: writing a sync package for another device, and
// importing one. Outcomes go to the screen's message line.
import { useRef, useState } from "preact/hooks";
import { exporterPaquet, importerPaquet } from "../../documents/synchronisation";

export interface ProprietesCartePaquetsSync {
  /** `identifiant` of the acting account, written with the deletions applied. */
  utilisateur: string;
  afficherMessage: (message: string) => void;
}

export function CartePaquetsSync({ utilisateur, afficherMessage }: ProprietesCartePaquetsSync) {
  const [occupe, setOccupe] = useState(false);
  const enCours = useRef(false);

  const executer = async (action: () => Promise<{ message: string }>) => {
    if (enCours.current) return;
    enCours.current = true;
    setOccupe(true);
    try {
      afficherMessage((await action()).message);
    } finally {
      enCours.current = false;
      setOccupe(false);
    }
  };

  const importer = (entree: HTMLInputElement) => {
    const fichier = entree.files?.[0];
    // Reset at once, so that choosing the same file again is a new choice.
    entree.value = "";
    if (!fichier) return;
    void executer(async () => {
      let texte: string;
      try {
        texte = await fichier.text();
      } catch {
        return { message: "Fichier de synchronisation invalide." };
      }
      return importerPaquet(texte, utilisateur);
    });
  };

  return (
    <div class="carte-ecran carte-paquets-sync">
      <h3 class="titre-section">Paquets de synchronisation</h3>
      <p class="aide-paquets-sync">
        Pour échanger vos fiches avec un appareil hors réseau : exportez un paquet ici, importez-le
        sur l'autre appareil.
      </p>
      <div class="rangee-boutons">
        <button
          type="button"
          class="bouton-secondaire"
          data-testid="btn-exporter-paquet-sync"
          disabled={occupe}
          aria-busy={occupe}
          onClick={() => void executer(exporterPaquet)}
        >
          Exporter paquet sync (.json)
        </button>
        <label
          class={`bouton-secondaire bouton-fichier${occupe ? " inactif" : ""}`}
          data-testid="label-importer-paquet-sync"
        >
          Importer paquet sync (.json)
          <input
            type="file"
            accept="application/json"
            data-testid="input-importer-paquet-sync"
            disabled={occupe}
            onChange={(e) => importer(e.currentTarget)}
          />
        </label>
      </div>
    </div>
  );
}
