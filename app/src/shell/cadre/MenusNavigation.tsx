// The two pop-up menus: "Modules" (narrow and medium widths) and "Plus" (phones).
import type { ComponentChildren } from "preact";
import { Dialogue } from "../../ui/dialogue/Dialogue";
import { entreesOutils, libelleVerrou, type ProprietesCadre } from "./proprietesCadre";
import type { DefinitionModule } from "../../records/catalogue/types";

function Section({ titre, children }: { titre: string; children: ComponentChildren }) {
  return (
    <section class="menu-section">
      <h2>{titre}</h2>
      {children}
    </section>
  );
}

function Entree({
  libelle,
  testId,
  onClick,
}: {
  libelle: string;
  testId?: string;
  onClick: () => void;
}) {
  return (
    <button type="button" class="menu-entree" data-testid={testId} onClick={onClick}>
      {libelle}
    </button>
  );
}

function boutonsModules(p: ProprietesCadre, modules: readonly DefinitionModule[]) {
  const court = p.disposition === "telephone";
  return modules.map((module) => (
    <Entree
      key={module.id}
      libelle={court ? module.nomCourt : module.nom}
      testId={`drawer-${module.id}`}
      onClick={() => p.actions.ouvrirModule(module.id)}
    />
  ));
}

function Panneau({
  id,
  titre,
  p,
  children,
}: {
  id: string;
  titre: string;
  p: ProprietesCadre;
  children: ComponentChildren;
}) {
  // A modal like every other: focus inside, Escape or the veil closes it.
  return (
    <Dialogue
      id={id}
      titre={titre}
      titreMasque
      classe="menu-tiroir"
      classeVoile="voile-menu"
      testId={id}
      onFermer={p.actions.fermerMenus}
    >
      {children}
    </Dialogue>
  );
}

export function MenuModules(p: ProprietesCadre) {
  const outils = entreesOutils(
    p,
    {
      parametres: "Paramètres",
      equipe: "Équipe & Wi-Fi",
      journal: "Journal SHA-256",
      formation: "Formation",
      aide: "Aide interactive",
      apropos: "À propos",
    },
    { parametres: "drawer-parametres" },
  );
  return (
    <Panneau id="drawer-modules" titre="Modules" p={p}>
      <Section titre="Navigation">
        <Entree
          libelle="Tableau de bord"
          testId="drawer-accueil"
          onClick={() => p.actions.ouvrirEcran("accueil", true)}
        />
      </Section>
      <Section titre="Modules métier">{boutonsModules(p, p.modules)}</Section>
      {outils.length > 0 && (
        <Section titre="Administration & Outils">
          {outils.map((o) => (
            <Entree
              key={o.ecran}
              libelle={o.libelle}
              testId={o.testId}
              onClick={() => p.actions.ouvrirEcran(o.ecran)}
            />
          ))}
        </Section>
      )}
      <Section titre="Session & Affichage">
        <Entree
          libelle={p.theme === "sombre" ? "Mode clair" : "Mode sombre"}
          testId="drawer-theme"
          onClick={() => {
            p.actions.basculerTheme();
            p.actions.fermerMenus();
          }}
        />
        <Entree
          libelle={libelleVerrou(p.modeSecondaire, false)}
          onClick={p.actions.verrouillerSession}
        />
      </Section>
    </Panneau>
  );
}

export function MenuPlus(p: ProprietesCadre) {
  const outils = entreesOutils(p, {
    parametres: "Paramètres",
    equipe: "Équipe & Wi-Fi",
    journal: "Audit SHA-256",
    formation: "Formation",
    aide: "Aide",
    apropos: "À propos",
  });
  return (
    <Panneau id="drawer-plus" titre="Plus" p={p}>
      <Section titre="Autres modules">{boutonsModules(p, p.modules.slice(3))}</Section>
      <Section titre="Administration & Outils">
        <Entree libelle="Tableau de bord" onClick={() => p.actions.ouvrirEcran("accueil", true)} />
        {outils.map((o) => (
          <Entree
            key={o.ecran}
            libelle={o.libelle}
            onClick={() => p.actions.ouvrirEcran(o.ecran)}
          />
        ))}
      </Section>
      <Section titre="Affichage & Session">
        <Entree
          libelle={p.theme === "sombre" ? "Mode clair" : "Mode sombre"}
          onClick={() => {
            p.actions.basculerTheme();
            p.actions.fermerMenus();
          }}
        />
        <Entree
          libelle={libelleVerrou(p.modeSecondaire, true)}
          onClick={p.actions.verrouillerSession}
        />
      </Section>
    </Panneau>
  );
}
