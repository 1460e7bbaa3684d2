// Side bar of the medium (narrow, short labels) and wide (full names) layouts.
import { Icone } from "../../ui/Icone";
import { entreesOutils, type ProprietesCadre } from "./proprietesCadre";

export function BarreLaterale(p: ProprietesCadre) {
  const etroite = p.disposition === "moyenne";
  const outils = entreesOutils(
    p,
    {
      equipe: "Équipe",
      journal: "Audit",
      formation: "Formation",
      aide: "Aide",
      apropos: "À propos",
    },
    {
      equipe: "nav-equipe",
      journal: "nav-journal",
      formation: "nav-formation",
      aide: "nav-aide",
      apropos: "nav-apropos",
    },
  );
  const actif = (ecran: string, moduleId?: string) =>
    p.ecran === ecran && (moduleId === undefined || p.moduleId === moduleId);
  return (
    <nav
      class={`barre-laterale ${etroite ? "etroite" : "large"}`}
      aria-label="Navigation principale"
    >
      <button
        type="button"
        data-testid="nav-accueil"
        aria-current={actif("accueil") ? "page" : undefined}
        onClick={() => p.actions.ouvrirEcran("accueil", true)}
      >
        <Icone nom="accueil" />
        <span>Accueil</span>
      </button>
      {p.modules.map((module) => (
        <button
          type="button"
          key={module.id}
          data-testid={`nav-${module.id}`}
          title={module.nom}
          aria-current={actif("module", module.id) ? "page" : undefined}
          onClick={() => p.actions.ouvrirModule(module.id)}
        >
          <Icone nom={module.icone} />
          <span>{etroite ? module.nomCourt : module.nom}</span>
        </button>
      ))}
      <hr />
      {outils.map((outil) => (
        <button
          type="button"
          key={outil.ecran}
          data-testid={outil.testId}
          aria-current={actif(outil.ecran) ? "page" : undefined}
          onClick={() => p.actions.ouvrirEcran(outil.ecran)}
        >
          <Icone nom={outil.ecran} />
          <span>{outil.libelle}</span>
        </button>
      ))}
    </nav>
  );
}
