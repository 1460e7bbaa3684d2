// Asked before a navigation would drop a module form's unsaved changes.
import { useEffect, useRef } from "preact/hooks";

export function DialogueProtectionSaisie({
  onContinuer,
  onQuitter,
}: {
  onContinuer: () => void;
  onQuitter: () => void;
}) {
  const boutonRester = useRef<HTMLButtonElement>(null);
  useEffect(() => boutonRester.current?.focus(), []);
  return (
    <div class="voile-dialogue">
      <div
        class="dialogue"
        role="dialog"
        aria-modal="true"
        aria-labelledby="titre-protection-nav"
        aria-describedby="texte-protection-nav"
        data-testid="modal-protection-nav"
        onKeyDown={(e) => e.key === "Escape" && onContinuer()}
      >
        <h2 id="titre-protection-nav">Modifications non enregistrées</h2>
        <p id="texte-protection-nav">
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur
          ce formulaire ou quitter sans enregistrer ?
        </p>
        <div class="dialogue-boutons">
          <button type="button" ref={boutonRester} class="bouton-principal" onClick={onContinuer}>
            Continuer la saisie
          </button>
          <button type="button" class="bouton-danger" onClick={onQuitter}>
            Quitter sans enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
