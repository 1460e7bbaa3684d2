// About screen: the application, its version and the publisher. The publisher's
// web address is shown as text: the window never leaves the application.
import { NOM_APPLICATION, VERSION_APPLICATION } from "../commun/identite";
import { IDENTITE_EDITEUR, svgEnDataUrl } from "../documents/certificat/identiteEditeur";
import "./formation.css";

export const TEXTE_OBJET_APPLICATION =
  "Pilotez hors ligne vos chantiers de peinture intérieure et extérieure (villas, immeubles, commerces) : devis au m², barèmes finitions, stocks peinture et enduits, équipe de manœuvres et caisse.";

export function EcranAPropos() {
  const editeur = IDENTITE_EDITEUR;
  return (
    <section class="ecran ecran-apropos" data-testid="ecran-apropos">
      <div class="entete-apropos">
        <img
          class="icone-application"
          src="./favicon.svg"
          alt={`Logo HDR ${NOM_APPLICATION}`}
          width={58}
          height={58}
        />
        <span class="plaque-logo">
          <img src={svgEnDataUrl(editeur.logoSvg)} alt="Logo ZOBRIX" />
        </span>
        <div>
          <h2 class="titre-ecran">À propos — {NOM_APPLICATION}</h2>
          <p>Version publique {VERSION_APPLICATION}</p>
        </div>
      </div>
      <p>{TEXTE_OBJET_APPLICATION}</p>
      <p>
        <strong>Version publique :</strong> {VERSION_APPLICATION}
        <br />
        <strong>Assistance officielle ZOBRIX (WhatsApp) :</strong> {editeur.numeroSupport}
        <br />
        <strong>Portail officiel :</strong> {editeur.portail}
      </p>
      <hr />
      <div class="carte-editeur">
        <p class="editeur-rubrique">Éditeur officiel</p>
        <p class="editeur-slogan">{editeur.slogan}</p>
        <div class="editeur-signature">
          <p class="editeur-pour">POUR ZOBRIX</p>
          <p class="editeur-titre">{editeur.signataireTitre}</p>
          <div class="editeur-images">
            <img src={svgEnDataUrl(editeur.signatureSvg)} alt="Signature" class="signature-image" />
            <img src={svgEnDataUrl(editeur.cachetSvg)} alt="Cachet" class="cachet-image" />
          </div>
          <hr class="editeur-trait" />
          <p class="editeur-nom">{editeur.signataireNom}</p>
        </div>
      </div>
    </section>
  );
}
