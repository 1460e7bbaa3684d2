// Training screen: practice in training mode, a five-question evaluation per
// module, certificates once passed and the diploma once all are passed.
import { useCallback, useEffect, useState } from "preact/hooks";
import { maintenantMs, dateLocaleJjMmAaaa } from "../commun/horloge";
import { NOM_APPLICATION } from "../commun/identite";
import type { DemandeCertificat } from "../documents/certificat/definitionCertificat";
import type { DefinitionModule } from "../records/catalogue/types";
import { SEUIL_REUSSITE } from "./banqueQuestions";
import { CarteModuleFormation } from "./CarteModuleFormation";
import { DialogueTitre } from "./DialogueTitre";
import { dateDiplome, estReussi, type ProgressionModule } from "./notation";
import { compterFichesFormation, lireProgressions, referenceDiplome } from "./progressionStockee";
import { QuizFormation } from "./QuizFormation";
import "./formation.css";

export interface ApprenantFormation {
  /** Account id: progress belongs to the account. */
  id: string;
  /** Full name, printed on certificates. */
  nom: string;
}

export function EcranFormation(p: {
  modules: readonly DefinitionModule[];
  apprenant: ApprenantFormation;
  entrainer: (moduleId: string) => void;
}) {
  const { apprenant, modules } = p;
  const [progressions, setProgressions] = useState<Record<string, ProgressionModule>>({});
  const [fichesFormation, setFichesFormation] = useState<Record<string, number>>({});
  const [moduleEvalue, setModuleEvalue] = useState<DefinitionModule | null>(null);
  const [statut, setStatut] = useState("");
  const [titre, setTitre] = useState<Omit<DemandeCertificat, "apprenant"> | null>(null);

  const charger = useCallback(async () => {
    const lues = await lireProgressions(apprenant.id);
    if (lues.ok) setProgressions(lues.progressions);
    else setStatut(lues.message);
    setFichesFormation(await compterFichesFormation(modules));
  }, [apprenant.id, modules]);

  useEffect(() => {
    void charger();
  }, [charger]);

  const reussis = modules.filter((m) => estReussi(progressions[m.id]?.note)).length;
  const diplomeAcquis = modules.length > 0 && reussis === modules.length;

  const ouvrirDiplome = async () => {
    const ref = await referenceDiplome(apprenant.id, apprenant.nom, maintenantMs());
    if (!ref.ok) {
      setStatut(ref.message);
      return;
    }
    const date =
      dateDiplome(modules.map((m) => progressions[m.id] ?? {})) ??
      dateLocaleJjMmAaaa(maintenantMs());
    setTitre({
      typeTitre: "diplome",
      reference: ref.reference,
      dateReussite: date,
      dateDelivrance: date,
    });
  };

  return (
    <section class="ecran ecran-formation" data-testid="ecran-formation">
      <h2 class="titre-ecran">Formation officielle — {NOM_APPLICATION}</h2>
      <p>
        Apprenant : {apprenant.nom} · Progression : {reussis} module(s) réussi(s) sur{" "}
        {modules.length} (seuil de réussite : {SEUIL_REUSSITE}/20).
      </p>
      {statut && (
        <div class="boite-info" role="status" data-testid="statut-formation">
          <span>{statut}</span>
          <button type="button" class="bouton-secondaire" onClick={() => setStatut("")}>
            Fermer
          </button>
        </div>
      )}
      {moduleEvalue && (
        <QuizFormation
          key={moduleEvalue.id}
          module={moduleEvalue}
          apprenant={apprenant}
          precedente={progressions[moduleEvalue.id]}
          onAnnuler={() => setModuleEvalue(null)}
          onTermine={(message, progression) => {
            setStatut(message);
            if (progression) {
              setProgressions((avant) => ({ ...avant, [moduleEvalue.id]: progression }));
              setModuleEvalue(null);
            }
          }}
        />
      )}
      <div class="cartes-formation">
        {modules.map((module) => (
          <CarteModuleFormation
            key={module.id}
            module={module}
            progression={progressions[module.id]}
            fichesFormation={fichesFormation[module.id] ?? 0}
            entrainer={() => p.entrainer(module.id)}
            evaluer={() => {
              setStatut("");
              setModuleEvalue(module);
            }}
            ouvrirCertificat={(progression) =>
              setTitre({
                typeTitre: "certificat",
                moduleNom: module.nom,
                note: progression.note,
                reference: progression.reference ?? "",
                dateReussite: progression.dateReussite ?? "",
                dateDelivrance: progression.dateDelivrance ?? "",
              })
            }
          />
        ))}
      </div>
      {diplomeAcquis && (
        <div class="carte carte-diplome" data-testid="carte-diplome">
          <h3>Diplôme officiel ZOBRIX de fin de formation acquis</h3>
          <p>Tous les 5 modules ont atteint le seuil de 14/20.</p>
          <button type="button" class="bouton-principal" onClick={() => void ouvrirDiplome()}>
            Ouvrir le diplôme officiel ZOBRIX
          </button>
        </div>
      )}
      {titre && (
        <DialogueTitre
          demande={{ ...titre, apprenant: apprenant.nom }}
          onFermer={() => setTitre(null)}
        />
      )}
    </section>
  );
}
