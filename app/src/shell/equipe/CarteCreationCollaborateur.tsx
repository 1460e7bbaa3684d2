// Card "Créer un collaborateur & générer son invitation (15 min)". The fields stay
// as typed on a refusal; after a creation only the name, identifier, password and
// PIN are emptied.
import { useId, useState } from "preact/hooks";
import { CHOIX_ROLES_COLLABORATEUR, ROLE_COLLABORATEUR_DEFAUT } from "../../records/roles/roles";
import { filtrerPin, type SaisieCollaborateur } from "./creationCollaborateur";

export const NOM_WIFI_DEFAUT = "Wi-Fi Équipe";

export function CarteCreationCollaborateur(props: {
  telephoneInitial: string;
  occupe: boolean;
  /** Resolves true when the account was created. */
  onCreer: (saisie: SaisieCollaborateur, nomWifi: string) => Promise<boolean>;
}) {
  const p = useId();
  const [nomComplet, setNomComplet] = useState("");
  const [identifiant, setIdentifiant] = useState("");
  const [motDePasse, setMotDePasse] = useState("");
  const [pin, setPin] = useState("");
  const [role, setRole] = useState<string>(ROLE_COLLABORATEUR_DEFAUT);
  const [telephoneWhatsapp, setTelephoneWhatsapp] = useState(props.telephoneInitial);
  const [nomWifi, setNomWifi] = useState(NOM_WIFI_DEFAUT);

  const creer = async (evenement: Event) => {
    evenement.preventDefault();
    const cree = await props.onCreer(
      { nomComplet, identifiant, motDePasse, pin, role, telephoneWhatsapp },
      nomWifi,
    );
    if (cree) {
      setNomComplet("");
      setIdentifiant("");
      setMotDePasse("");
      setPin("");
    }
  };

  return (
    <form class="carte-ecran" onSubmit={creer} aria-labelledby={`${p}-titre`}>
      <h3 class="titre-section" id={`${p}-titre`}>
        Créer un collaborateur &amp; générer son invitation (15 min)
      </h3>
      <div class="grille-equipe">
        <div class="champ-formulaire">
          <label for={`${p}-nom`}>Nom complet *</label>
          <input
            id={`${p}-nom`}
            aria-required="true"
            type="text"
            data-testid="collab-nom"
            autocomplete="off"
            value={nomComplet}
            onInput={(e) => setNomComplet(e.currentTarget.value)}
          />
        </div>
        <div class="champ-formulaire">
          <label for={`${p}-id`}>Identifiant *</label>
          <input
            id={`${p}-id`}
            aria-required="true"
            type="text"
            data-testid="collab-id"
            autocomplete="off"
            autocapitalize="none"
            value={identifiant}
            onInput={(e) => setIdentifiant(e.currentTarget.value)}
          />
        </div>
        <div class="champ-formulaire">
          <label for={`${p}-mdp`}>Mot de passe *</label>
          <input
            id={`${p}-mdp`}
            aria-required="true"
            type="password"
            data-testid="collab-mdp"
            autocomplete="new-password"
            placeholder="6 caractères min."
            value={motDePasse}
            onInput={(e) => setMotDePasse(e.currentTarget.value)}
          />
        </div>
        <div class="champ-formulaire">
          <label for={`${p}-pin`}>PIN (6 chiffres) *</label>
          <input
            id={`${p}-pin`}
            aria-required="true"
            type="password"
            data-testid="collab-pin"
            inputMode="numeric"
            autocomplete="new-password"
            maxLength={6}
            value={pin}
            onInput={(e) => {
              const filtre = filtrerPin(e.currentTarget.value);
              e.currentTarget.value = filtre;
              setPin(filtre);
            }}
          />
        </div>
        <div class="champ-formulaire">
          <label for={`${p}-role`}>Rôle</label>
          <select
            id={`${p}-role`}
            data-testid="collab-role"
            value={role}
            onChange={(e) => setRole(e.currentTarget.value)}
          >
            {CHOIX_ROLES_COLLABORATEUR.map((choix) => (
              <option key={choix.code} value={choix.code}>
                {choix.texte}
              </option>
            ))}
          </select>
        </div>
        <div class="champ-formulaire">
          <label for={`${p}-whatsapp`}>N° WhatsApp</label>
          <input
            id={`${p}-whatsapp`}
            type="tel"
            value={telephoneWhatsapp}
            onInput={(e) => setTelephoneWhatsapp(e.currentTarget.value)}
          />
        </div>
        <div class="champ-formulaire">
          <label for={`${p}-wifi`}>Nom Wi-Fi</label>
          <input
            id={`${p}-wifi`}
            type="text"
            value={nomWifi}
            onInput={(e) => setNomWifi(e.currentTarget.value)}
          />
        </div>
      </div>
      <div class="rangee-boutons">
        <button
          type="submit"
          class="bouton-principal"
          data-testid="btn-creer-collab"
          disabled={props.occupe}
          aria-busy={props.occupe}
        >
          Créer collaborateur &amp; invitation 15 min
        </button>
      </div>
    </form>
  );
}
