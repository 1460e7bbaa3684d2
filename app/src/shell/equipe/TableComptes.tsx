// Accounts table of the team screen: one row per account, in store order.
import { ROLE_PROPRIETAIRE, libelleRole } from "../../records/roles/roles";
import type { CompteUtilisateur } from "../securite/compte";

export function TableComptes(props: {
  comptes: readonly CompteUtilisateur[];
  occupe: boolean;
  onInviter: (compte: CompteUtilisateur) => void;
  onBasculer: (compte: CompteUtilisateur) => void;
}) {
  return (
    <div class="tableau-defilant" tabIndex={0} role="region" aria-label="Comptes de l'équipe">
      <table class="tableau tableau-comptes" data-testid="table-comptes">
        <thead>
          <tr>
            <th scope="col">Identifiant</th>
            <th scope="col">Nom</th>
            <th scope="col">Rôle</th>
            <th scope="col">Premier accès</th>
            <th scope="col">Statut</th>
            <th scope="col">Actions</th>
          </tr>
        </thead>
        <tbody>
          {props.comptes.map((compte) => {
            const proprietaire = compte.role === ROLE_PROPRIETAIRE;
            const actif = compte.actif === true;
            return (
              <tr key={compte.id} data-identifiant={compte.identifiant}>
                <td>{compte.identifiant}</td>
                <td>{compte.nom_complet}</td>
                <td>{libelleRole(compte.role)}</td>
                <td>
                  {proprietaire ? (
                    "—"
                  ) : compte.premier_acces === true ? (
                    <span class="badge badge-orange">À personnaliser</span>
                  ) : (
                    <span class="badge badge-vert">Personnalisé</span>
                  )}
                </td>
                <td>
                  <span class={actif ? "badge badge-vert" : "badge badge-rouge"}>
                    {actif ? "Actif" : "Révoqué"}
                  </span>
                </td>
                <td>
                  <div class="actions-compte">
                    {proprietaire ? (
                      <strong>Maître</strong>
                    ) : (
                      <>
                        {actif ? (
                          <button
                            type="button"
                            class="bouton-secondaire"
                            disabled={props.occupe}
                            onClick={() => props.onInviter(compte)}
                          >
                            Inviter (15 min)
                          </button>
                        ) : null}
                        <button
                          type="button"
                          class={actif ? "bouton-danger" : "bouton-secondaire"}
                          disabled={props.occupe}
                          onClick={() => props.onBasculer(compte)}
                        >
                          {actif ? "Révoquer" : "Réactiver"}
                        </button>
                      </>
                    )}
                  </div>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
