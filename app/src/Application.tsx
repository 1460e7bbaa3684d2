import { NOM_APPLICATION } from "./commun/identite";

// Until the application shell takes over, the window shows the start-up line.
export function Application() {
  return <p class="chargement">Chargement de {NOM_APPLICATION}...</p>;
}
