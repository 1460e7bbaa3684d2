// The title dialog: an on-screen rendition of a certificate or the diploma and
// its official PDF download.
import { useState } from "preact/hooks";
import { NOM_APPLICATION } from "../commun/identite";
import type { DemandeCertificat } from "../documents/certificat/definitionCertificat";
import { genererCertificat } from "../documents/certificat/genererCertificat";
import { IDENTITE_EDITEUR, svgEnDataUrl } from "../documents/certificat/identiteEditeur";
import { Dialogue } from "../ui/dialogue/Dialogue";

/** Message after a download: the save's own, else a neutral one that never hides a failure. */
export function messageTelechargement(resultat: { ok: boolean; message?: string }): string {
  if (resultat.message) return resultat.message;
  return resultat.ok ? "Titre PDF généré." : "Échec de l'export PDF.";
}

export function DialogueTitre(p: { demande: DemandeCertificat; onFermer: () => void }) {
  const { demande } = p;
  const diplome = demande.typeTitre === "diplome";
  const [message, setMessage] = useState("");
  const [enCours, setEnCours] = useState(false);
  const editeur = IDENTITE_EDITEUR;

  const telecharger = async () => {
    if (enCours) return;
    setEnCours(true);
    setMessage("Génération du PDF en cours…");
    try {
      setMessage(messageTelechargement(await genererCertificat(demande)));
    } catch {
      setMessage("Échec de l'export PDF.");
    } finally {
      setEnCours(false);
    }
  };

  return (
    <Dialogue
      titre="Titre officiel ZOBRIX"
      titreMasque
      largeur="large"
      onFermer={p.onFermer}
      testId="dialogue-titre-formation"
    >
      <h2>{diplome ? "Diplôme officiel ZOBRIX" : "Certificat de réussite ZOBRIX"}</h2>
      <div class="rendu-titre">
        <div class="bande-titre" aria-hidden="true" />
        <div class="entete-titre">
          <div>
            <strong class="marque-titre">ZOBRIX</strong>
            <em class="slogan-titre">{editeur.slogan}</em>
            <span class="support-titre">{editeur.numeroSupport}</span>
          </div>
          <img class="logo-titre" src={svgEnDataUrl(editeur.logoSvg)} alt="Logo ZOBRIX" />
          <div class="references-titre">
            <span>
              <strong>Réf. :</strong> {demande.reference}
            </span>
            <span>Réussite : {demande.dateReussite}</span>
            <span>Délivré le : {demande.dateDelivrance}</span>
          </div>
        </div>
        <p class="intitule-titre">
          {diplome
            ? "DIPLÔME OFFICIEL ZOBRIX DE FIN DE FORMATION"
            : "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE"}
        </p>
        <p class="apprenant-titre">{demande.apprenant}</p>
        <p class="declaration-titre">
          {diplome
            ? `ZOBRIX certifie que ${demande.apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${NOM_APPLICATION}.`
            : `ZOBRIX certifie que ${demande.apprenant} a réussi le module « ${demande.moduleNom ?? ""} » de ${NOM_APPLICATION} avec la note vérifiée de ${demande.note ?? 0}/20.`}
        </p>
        <div class="signature-titre">
          <span>Fait à Brazzaville, le {demande.dateDelivrance}</span>
          <strong>POUR ZOBRIX</strong>
          <span>{editeur.signataireTitre}</span>
          <div class="images-signature-titre">
            <img src={svgEnDataUrl(editeur.signatureSvg)} alt="Signature" class="signature-image" />
            <img src={svgEnDataUrl(editeur.cachetSvg)} alt="Cachet" class="cachet-image" />
          </div>
          <hr />
          <strong class="signataire-titre">{editeur.signataireNom}</strong>
        </div>
      </div>
      <p class="ligne-message" role="status">
        {message}
      </p>
      <div class="dialogue-boutons">
        <button type="button" class="bouton-secondaire" onClick={p.onFermer}>
          Fermer
        </button>
        <button
          type="button"
          class="bouton-principal"
          data-testid="telecharger-titre-pdf"
          disabled={enCours}
          onClick={() => void telecharger()}
        >
          Télécharger en PDF officiel
        </button>
      </div>
    </Dialogue>
  );
}
