// Home screen: organisation, session, record counts and quick access to the modules.
import { useEffect, useState } from "preact/hooks";
import type { DefinitionModule } from "../../records/catalogue/types";
import { genererExemples } from "../../records/store/exemples";
import { Icone } from "../../ui/Icone";
import { totalFiches, type ComptesFiches } from "../demarrage/compterFiches";
import { paysDeStructure, type StructureOrganisation } from "../parametres/structure";
import { libelleRole, type DroitsRole } from "../../records/roles/roles";
import type { CompteUtilisateur } from "../securite/compte";

export interface ProprietesEcranAccueil {
  structure: StructureOrganisation;
  compte: CompteUtilisateur;
  droits: DroitsRole;
  modules: readonly DefinitionModule[];
  comptesFiches: ComptesFiches;
  modeSecondaire: boolean;
  /** On a collaborator's device: whether the owner's server answers. */
  enLigneWifi?: boolean;
  telephone: boolean;
  aideDisponible: boolean;
  ouvrirModule: (moduleId: string) => void;
  ouvrirAide: () => void;
  /** Refreshes the counts; resolves with a French message when they could not be read. */
  recompterFiches: () => Promise<string | void>;
}

export function EcranAccueil(p: ProprietesEcranAccueil) {
  const [message, setMessage] = useState("");
  const [chargement, setChargement] = useState(false);
  const { recompterFiches } = p;

  // Counts are refreshed on every entry into the home screen.
  useEffect(() => {
    void recompterFiches().then((echec) => echec && setMessage(echec));
  }, [recompterFiches]);

  const total = totalFiches(p.comptesFiches);
  const pays = paysDeStructure(p.structure);
  const session = `${p.compte.nom_complet} (${libelleRole(p.compte.role)})`;

  const chargerExemples = async () => {
    setChargement(true);
    const resultat = await genererExemples(p.compte.identifiant);
    setMessage(resultat.ok ? "" : resultat.message);
    const echec = await recompterFiches();
    if (echec) setMessage(echec);
    setChargement(false);
  };

  return (
    <section class="ecran ecran-accueil" data-testid="accueil">
      <h2 class="titre-ecran">Tableau de bord — {p.structure.nomOrganisme}</h2>
      {p.telephone ? (
        <p class="puces">
          <span class="puce">
            {pays.nom} · {p.structure.devise}
          </span>
          <span class="puce">{session}</span>
        </p>
      ) : (
        <p class="ligne-session">
          {pays.nom} · {p.structure.devise} · Session : {session}
        </p>
      )}
      <div class="rangee-boutons">
        {total === 0 && !p.modeSecondaire && p.droits.peutEcrire && (
          <button
            type="button"
            class="bouton-principal"
            data-testid="charger-exemples-accueil"
            disabled={chargement}
            onClick={chargerExemples}
          >
            Charger des exemples (5 modules)
          </button>
        )}
        {p.aideDisponible && (
          <button type="button" onClick={p.ouvrirAide}>
            Guide interactif
          </button>
        )}
      </div>
      {message && (
        <p class="ligne-erreur" role="alert">
          {message}
        </p>
      )}
      <div class="cartes-kpi">
        <div class="carte-kpi">
          <span class="kpi-libelle">Total enregistrements</span>
          <strong data-testid="kpi-total-fiches">{total}</strong>
        </div>
        <div class="carte-kpi">
          <span class="kpi-libelle">Modules intégrés</span>
          <strong>{p.modules.length}</strong>
        </div>
        {p.modeSecondaire && (
          <div class="carte-kpi kpi-texte" data-testid="kpi-mode-collaborateur">
            <span class="kpi-libelle">Mode collaborateur</span>
            <strong>{p.enLigneWifi === false ? "Hors ligne" : "Wi-Fi synchronisé"}</strong>
          </div>
        )}
      </div>
      <h3 class="titre-section">Accès rapide aux cinq modules</h3>
      <div class="acces-rapide">
        {p.modules.map((module) => (
          <button
            type="button"
            key={module.id}
            class="bouton-module"
            data-testid={`acces-${module.id}`}
            onClick={() => p.ouvrirModule(module.id)}
          >
            <Icone nom={module.icone} taille={24} />
            <span class="bouton-module-nom">{p.telephone ? module.nomCourt : module.nom}</span>
            <span class="badge-gris" data-testid={`compte-${module.id}`}>
              {p.comptesFiches[module.id] ?? 0}
            </span>
          </button>
        ))}
      </div>
    </section>
  );
}
