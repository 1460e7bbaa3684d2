// Shown above the screens while training mode keeps records apart from real ones.
export function BandeauFormation({ onQuitter }: { onQuitter: () => void }) {
  return (
    <div class="bandeau-formation" role="status">
      <span>Mode formation — Données fictives isolées</span>
      <button type="button" onClick={onQuitter}>
        Revenir au mode opérationnel
      </button>
    </div>
  );
}
