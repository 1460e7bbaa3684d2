// The two bars of the phone layout: modules at the bottom, and the context bar
// (back, title, home) above secondary screens.
import { CatalogueEcrans } from "../navigation/catalogueEcrans";
import { Icone } from "../../ui/Icone";
import type { ProprietesCadre } from "./proprietesCadre";

export function BarreInferieure(p: ProprietesCadre) {
  return (
    <nav class="barre-inferieure" data-testid="barre-navigation-bas" aria-label="Modules">
      {p.modules.slice(0, 3).map((module) => (
        <button
          type="button"
          key={module.id}
          data-testid={`bas-${module.id}`}
          aria-current={p.ecran === "module" && p.moduleId === module.id ? "page" : undefined}
          onClick={() => p.actions.ouvrirModule(module.id)}
        >
          <Icone nom={module.icone} />
          <span>{module.nomCourt}</span>
        </button>
      ))}
      <button
        type="button"
        data-testid="btn-nav-plus"
        aria-expanded={p.menuPlusOuvert}
        aria-controls="drawer-plus"
        onClick={p.actions.basculerMenuPlus}
      >
        <Icone nom="plus" />
        <span>Plus</span>
      </button>
    </nav>
  );
}

export function BarreContextuelle(p: ProprietesCadre) {
  const descripteur = CatalogueEcrans[p.ecran];
  return (
    <div class="barre-contextuelle" data-testid="barre-contextuelle-ecran">
      <button type="button" data-testid="btn-retour-contextuel" onClick={p.actions.demanderRetour}>
        <Icone nom="retour" />
        <span>Retour</span>
      </button>
      <h2>{descripteur.titreDefaut}</h2>
      {descripteur.afficherBoutonAccueil ? (
        <button
          type="button"
          data-testid="btn-accueil-contextuel"
          onClick={() => p.actions.ouvrirEcran("accueil", true)}
        >
          <Icone nom="accueil" />
          <span>Accueil</span>
        </button>
      ) : (
        <span />
      )}
    </div>
  );
}
