// The screen's one message line; the latest action's outcome replaces it.
export function MessageModule(props: { message: string; onFermer: () => void }) {
  if (!props.message) return null;
  return (
    <div class="message-module" role="status" data-testid="message-info-module">
      <span>{props.message}</span>
      <button type="button" aria-label="Fermer le message" onClick={props.onFermer}>
        Fermer
      </button>
    </div>
  );
}
