// Section "Visuels A4": logo, signature and stamp images with their check boxes.
import { useId } from "preact/hooks";
import type { CleCaseStructure, CleImageStructure, StructureOrganisation } from "./structure";

const LIGNES: ReadonlyArray<{
  cleImage: CleImageStructure;
  cleCase: CleCaseStructure;
  bouton: string;
  caseLibelle: string;
  apercu: string;
}> = [
  {
    cleImage: "logoDataUrl",
    cleCase: "afficherLogo",
    bouton: "Importer mon logo",
    caseLibelle: "Afficher mon logo sur les PDF",
    apercu: "Logo importé",
  },
  {
    cleImage: "signatureDataUrl",
    cleCase: "apposerSignature",
    bouton: "Importer ma signature",
    caseLibelle: "Apposer ma signature",
    apercu: "Signature importée",
  },
  {
    cleImage: "cachetDataUrl",
    cleCase: "apposerCachet",
    bouton: "Importer mon cachet",
    caseLibelle: "Apposer mon cachet",
    apercu: "Cachet importé",
  },
];

export function SectionVisuels(props: {
  structure: StructureOrganisation;
  occupe: boolean;
  onImporter: (cleImage: CleImageStructure, fichier: File) => void;
  onCocher: (cleCase: CleCaseStructure, valeur: boolean) => void;
  onRetourManuscrit: () => void;
}) {
  const { structure } = props;
  const prefixe = useId();
  return (
    <section class="carte-ecran" id="parametres-visuels" aria-labelledby={`${prefixe}-titre`}>
      <h3 class="titre-section" id={`${prefixe}-titre`}>
        Logo, signature et cachet client sur vos documents A4 (UNI-17)
      </h3>
      {LIGNES.map((ligne) => {
        const image = structure[ligne.cleImage];
        const idFichier = `${prefixe}-${ligne.cleImage}`;
        const idCase = `${prefixe}-${ligne.cleCase}`;
        return (
          <div class="ligne-visuel" key={ligne.cleImage}>
            <label
              class="bouton-secondaire bouton-fichier"
              for={idFichier}
              tabIndex={0}
              onKeyDown={(e) => {
                if (e.key === "Enter" || e.key === " ") {
                  e.preventDefault();
                  document.getElementById(idFichier)?.click();
                }
              }}
            >
              {ligne.bouton}
            </label>
            <input
              id={idFichier}
              class="entree-fichier-cachee"
              type="file"
              tabIndex={-1}
              accept="image/png,image/jpeg,image/webp"
              disabled={props.occupe}
              onChange={(e) => {
                const entree = e.currentTarget;
                const fichier = entree.files?.[0];
                // Emptied at once so that the same file can be chosen again.
                entree.value = "";
                if (fichier) props.onImporter(ligne.cleImage, fichier);
              }}
            />
            <span class="case-visuel">
              <input
                id={idCase}
                type="checkbox"
                checked={structure[ligne.cleCase]}
                disabled={props.occupe}
                onChange={(e) => props.onCocher(ligne.cleCase, e.currentTarget.checked)}
              />
              <label for={idCase}>{ligne.caseLibelle}</label>
            </span>
            {image ? <img class="apercu-visuel" src={image} alt={ligne.apercu} /> : null}
          </div>
        );
      })}
      <div class="rangee-boutons">
        <button
          type="button"
          class="bouton-secondaire"
          disabled={props.occupe}
          onClick={props.onRetourManuscrit}
        >
          Retour au manuscrit
        </button>
      </div>
    </section>
  );
}
