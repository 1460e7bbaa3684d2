// Long work on the interface thread, done in slices: between two slices the
// page gets the hand back, so it can paint a progress bar and answer input.

/** Time one slice may take before the work yields (well under a visible freeze). */
export const BUDGET_TRANCHE_MS = 40;

const horlogeFine = (): number =>
  typeof performance !== "undefined" ? performance.now() : Date.now();

/**
 * Resolves on a fresh task. A message channel is used where there is one: a
 * chain of zero-delay timers is clamped to 4 ms per step by browsers.
 */
export function cederLaMain(): Promise<void> {
  if (typeof MessageChannel === "undefined") {
    return new Promise((resoudre) => setTimeout(resoudre, 0));
  }
  return new Promise((resoudre) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      resoudre();
    };
    canal.port2.postMessage(null);
  });
}

export interface OptionsTranches {
  budgetMs?: number;
  /** Called after each slice with the number of steps done so far. */
  surTranche?: (faits: number) => void;
}

/**
 * Calls `etape` until it answers false, yielding between slices of about
 * `budgetMs`. Resolves with the number of calls that answered true.
 */
export async function executerParTranches(
  etape: () => boolean,
  options: OptionsTranches = {},
): Promise<number> {
  const budget = options.budgetMs ?? BUDGET_TRANCHE_MS;
  let faits = 0;
  for (;;) {
    const debut = horlogeFine();
    // The clock is read every 64 steps: reading it costs more than a small step.
    do {
      for (let i = 0; i < 64; i += 1) {
        if (!etape()) {
          options.surTranche?.(faits);
          return faits;
        }
        faits += 1;
      }
    } while (horlogeFine() - debut < budget);
    options.surTranche?.(faits);
    await cederLaMain();
  }
}
