// Top bar: back and menu buttons by width, the product name, theme, settings and lock.
import { NOM_APPLICATION } from "../../commun/identite";
import { Icone, LogoApplication } from "../../ui/Icone";
import { TitreUneLigne } from "./TitreUneLigne";
import { libelleVerrou, type ProprietesCadre } from "./proprietesCadre";

export function EnTeteSimple() {
  return (
    <header class="entete">
      <span class="entete-marque">
        <span data-testid="logo-app-hdr">
          <LogoApplication />
        </span>
        <h1 class="entete-titre" data-testid="titre-app-header">
          {NOM_APPLICATION}
        </h1>
      </span>
    </header>
  );
}

export function EnTete(p: ProprietesCadre) {
  const { disposition, actions } = p;
  const telephone = disposition === "telephone";
  const infobulleVerrou = `${p.modeSecondaire ? "Déconnexion" : "Verrouiller"} (${p.identifiant})`;
  return (
    <header class="entete">
      {disposition === "moyenne" && p.ecran !== "accueil" && (
        <button
          type="button"
          class="bouton-entete"
          data-testid="btn-retour-header"
          aria-label="Retour"
          onClick={actions.demanderRetour}
        >
          <Icone nom="retour" />
          <span>Retour</span>
        </button>
      )}
      {disposition !== "large" && (
        <button
          type="button"
          class="bouton-entete"
          data-testid="bouton-menu-mobile"
          aria-label="Modules"
          aria-expanded={p.menuModulesOuvert}
          aria-controls="drawer-modules"
          onClick={actions.basculerMenuModules}
        >
          <Icone nom="menu" />
          <span>Modules</span>
        </button>
      )}
      {disposition === "large" && (
        <button type="button" class="bouton-entete" onClick={actions.basculerBarreLaterale}>
          <Icone nom="menu" />
          <span>{p.barreLateralePliee ? "Afficher menu" : "Masquer menu"}</span>
        </button>
      )}
      <span class="entete-marque">
        <span data-testid="logo-app-hdr">
          <LogoApplication />
        </span>
        <TitreUneLigne
          texte={NOM_APPLICATION}
          classe="entete-titre"
          testId="titre-app-header"
          minimum={10}
          maximum={16.5}
          actif={telephone}
        />
      </span>
      <span class="entete-droite">
        {!telephone && (
          <button
            type="button"
            class="bouton-entete icone-seule"
            data-testid="bouton-theme"
            aria-label={p.theme === "sombre" ? "Mode clair" : "Mode sombre"}
            title={p.theme === "sombre" ? "Mode clair" : "Mode sombre"}
            onClick={actions.basculerTheme}
          >
            <Icone nom="theme" />
          </button>
        )}
        {!telephone &&
          !p.modeSecondaire &&
          p.droits.peutGererParametres &&
          p.ecransPresents.has("parametres") && (
            <button
              type="button"
              class="bouton-entete icone-seule"
              data-testid="bouton-parametres"
              aria-label="Paramètres"
              title="Paramètres"
              onClick={() => actions.ouvrirEcran("parametres")}
            >
              <Icone nom="parametres" />
            </button>
          )}
        <button
          type="button"
          class="bouton-entete icone-seule"
          data-testid="bouton-verrouiller"
          aria-label={libelleVerrou(p.modeSecondaire, false)}
          title={infobulleVerrou}
          onClick={actions.verrouillerSession}
        >
          <Icone nom="verrou" />
        </button>
      </span>
    </header>
  );
}
