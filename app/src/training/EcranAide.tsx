// Offline help: getting started, then one page per module built from the catalogue.
import { useState } from "preact/hooks";
import { NOM_APPLICATION } from "../commun/identite";
import { IDENTITE_EDITEUR } from "../documents/certificat/identiteEditeur";
import type { DefinitionModule } from "../records/catalogue/types";
import { Icone } from "../ui/Icone";
import { champsAide, documentAide } from "./sujetsAide";
import "./formation.css";

const DEMARRAGE = "demarrage";

export function EcranAide(p: {
  modules: readonly DefinitionModule[];
  ouvrirModule: (moduleId: string) => void;
  ouvrirFormation: () => void;
}) {
  const [sujet, setSujet] = useState(DEMARRAGE);
  const module = p.modules.find((m) => m.id === sujet);
  const classeSujet = (cle: string) => (cle === sujet ? "bouton-principal" : "bouton-secondaire");

  return (
    <section class="ecran ecran-aide" data-testid="ecran-aide">
      <div class="entete-aide">
        <div>
          <h2 class="titre-ecran">Aide interactive hors ligne — {NOM_APPLICATION}</h2>
          <p>
            Guide pas-à-pas disponible sans Internet · Assistance WhatsApp :{" "}
            <strong>{IDENTITE_EDITEUR.numeroSupport}</strong>
          </p>
        </div>
        <button type="button" class="bouton-principal" onClick={p.ouvrirFormation}>
          Ouvrir la Formation
        </button>
      </div>
      <div class="sujets-aide" role="group" aria-label="Sujets d'aide">
        <button
          type="button"
          class={classeSujet(DEMARRAGE)}
          aria-pressed={sujet === DEMARRAGE}
          onClick={() => setSujet(DEMARRAGE)}
        >
          Prise en main
        </button>
        {p.modules.map((m) => (
          <button
            type="button"
            key={m.id}
            class={classeSujet(m.id)}
            aria-pressed={sujet === m.id}
            onClick={() => setSujet(m.id)}
          >
            <Icone nom={m.icone} />
            <span>{m.nomCourt || m.nom}</span>
          </button>
        ))}
      </div>
      {module ? (
        <article class="carte" data-testid={`aide-${module.id}`}>
          <h3>Module : {module.nom}</h3>
          <p>
            Objet géré : <strong>{module.objetCentral}</strong> · Document associé :{" "}
            <strong>{documentAide(module)}</strong>.
          </p>
          <ol class="etapes-aide">
            <li>
              Touchez le bouton carré <strong>« + »</strong> en haut à droite de la liste pour
              ouvrir le formulaire de création.
            </li>
            <li>Renseignez les champs obligatoires : {champsAide(module)}.</li>
            <li>
              Cliquez sur <strong>Ouvrir</strong> sur n'importe quelle ligne pour consulter la fiche
              complète, modifier, partager sur WhatsApp, afficher l'
              <strong>Aperçu A4</strong>, <strong>Imprimer</strong> ou{" "}
              <strong>Exporter en PDF</strong>.
            </li>
            <li>
              Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le
              terrain puis reporter sans doublon, ou <strong>CSV</strong> pour exporter / importer
              vos tableaux.
            </li>
          </ol>
          <button type="button" class="bouton-principal" onClick={() => p.ouvrirModule(module.id)}>
            <Icone nom={module.icone} />
            <span>Ouvrir {module.nom}</span>
          </button>
        </article>
      ) : (
        <div class="cartes-aide">
          <article class="carte">
            <h3>1. Travail 100 % hors ligne et données locales</h3>
            <p>
              Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion
              Internet n'est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos
              documents PDF et CSV.
            </p>
          </article>
          <article class="carte">
            <h3>2. Sauvegardes chiffrées et sécurité</h3>
            <p>
              Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée
              AES-256-GCM protégée par votre phrase secrète. Verrouillez votre session en un clic
              avec le bouton cadenas dans la barre supérieure.
            </p>
          </article>
        </div>
      )}
    </section>
  );
}
