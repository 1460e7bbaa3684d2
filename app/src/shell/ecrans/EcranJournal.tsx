// Audit journal screen: the 80 newest entries and the integrity check of the whole chain.
import { useEffect, useState } from "preact/hooks";
import { lireEntreesRecentes, verifierJournal } from "../../records/journal/journal";
import type { EntreeJournal } from "../../records/journal/types";

export const NOMBRE_ENTREES_AFFICHEES = 80;

export function horodatageAffiche(horodatage: string): string {
  return String(horodatage).replace("T", " ").slice(0, 19);
}

export function EcranJournal() {
  const [entrees, setEntrees] = useState<EntreeJournal[]>([]);
  const [message, setMessage] = useState("");
  const [verification, setVerification] = useState(false);

  useEffect(() => {
    let actif = true;
    void lireEntreesRecentes(NOMBRE_ENTREES_AFFICHEES).then((resultat) => {
      if (!actif) return;
      if (resultat.ok) setEntrees(resultat.entrees);
      else setMessage(resultat.message);
    });
    return () => {
      actif = false;
    };
  }, []);

  const verifier = async () => {
    setVerification(true);
    setMessage("Vérification en cours…");
    const resultat = await verifierJournal();
    setVerification(false);
    if (!resultat.ok) setMessage(resultat.message);
    else if (resultat.intact) setMessage(`Chaîne SHA-256 intacte (${resultat.total} entrées).`);
    else setMessage(`Anomalie détectée à l'index ${resultat.anomalieIndex}.`);
  };

  return (
    <section class="ecran" data-testid="ecran-journal">
      <h2 class="titre-ecran">Journal d'audit chaîné (SHA-256)</h2>
      <div class="rangee-boutons">
        <button
          type="button"
          class="bouton-principal"
          data-testid="btn-verifier-journal"
          disabled={verification}
          onClick={verifier}
        >
          Vérifier l'intégrité SHA-256
        </button>
      </div>
      <p class="ligne-message" role="status" data-testid="resultat-journal">
        {message}
      </p>
      {/* Scrolls sideways on phones: reachable and named for the keyboard. */}
      <div class="tableau-defilant" tabIndex={0} role="region" aria-label="Entrées du journal">
        <table class="tableau">
          <thead>
            <tr>
              <th scope="col">Horodatage UTC</th>
              <th scope="col">Utilisateur</th>
              <th scope="col">Action</th>
              <th scope="col">Cible</th>
              <th scope="col">Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {entrees.map((entree) => (
              <tr key={entree.id}>
                <td class="nowrap">{horodatageAffiche(entree.horodatage)}</td>
                <td>{entree.utilisateur}</td>
                <td>{entree.action}</td>
                <td class="cellule-cible">{entree.cible}</td>
                <td class="monospace">{String(entree.hash_courant).slice(0, 12)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
