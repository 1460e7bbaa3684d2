import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  armerVerrouAutomatique,
  LIMITE_INACTIVITE_PRINCIPAL_MS,
  type CauseVerrou,
} from "./verrouAutomatique";

const MINUTE = 60000;
let visibilite: DocumentVisibilityState = "visible";

function changerVisibilite(etat: DocumentVisibilityState) {
  visibilite = etat;
  document.dispatchEvent(new Event("visibilitychange"));
}

describe("automatic lock", () => {
  let causes: CauseVerrou[];
  let desarmer: () => void;

  beforeEach(() => {
    vi.useFakeTimers();
    Object.defineProperty(document, "visibilityState", {
      configurable: true,
      get: () => visibilite,
    });
    visibilite = "visible";
    causes = [];
    desarmer = armerVerrouAutomatique({
      limiteMs: LIMITE_INACTIVITE_PRINCIPAL_MS,
      surVerrou: (c) => causes.push(c),
    });
  });
  afterEach(() => {
    desarmer();
    vi.useRealTimers();
  });

  it("locks within 15 s after 15 idle minutes; pointer movement does not count", () => {
    vi.advanceTimersByTime(10 * MINUTE);
    window.dispatchEvent(new Event("pointermove"));
    window.dispatchEvent(new Event("wheel"));
    vi.advanceTimersByTime(5 * MINUTE - 1);
    expect(causes).toEqual([]);
    vi.advanceTimersByTime(15000);
    expect(causes).toEqual(["inactivite"]);
    vi.advanceTimersByTime(30 * MINUTE);
    expect(causes).toEqual(["inactivite"]); // fires once, then stays disarmed
  });

  it.each(["pointerdown", "keydown"])("a %s postpones the lock", (evenement) => {
    vi.advanceTimersByTime(14 * MINUTE);
    window.dispatchEvent(new Event(evenement));
    vi.advanceTimersByTime(14 * MINUTE + 45000);
    expect(causes).toEqual([]);
    vi.advanceTimersByTime(MINUTE);
    expect(causes).toEqual(["inactivite"]);
  });

  it("locks on return after 16 minutes hidden even when the periodic check never ran", () => {
    changerVisibilite("hidden");
    // Browsers throttle timers of hidden pages: move the clock without running them.
    vi.setSystemTime(Date.now() + 16 * MINUTE);
    changerVisibilite("visible");
    expect(causes).toEqual(["arriere_plan"]);
  });

  it("a short stay hidden is forgotten", () => {
    changerVisibilite("hidden");
    vi.setSystemTime(Date.now() + 2 * MINUTE);
    changerVisibilite("visible");
    window.dispatchEvent(new Event("keydown"));
    vi.setSystemTime(Date.now() + 14 * MINUTE);
    changerVisibilite("visible");
    expect(causes).toEqual([]);
  });

  it("disarming removes every listener and the timer", () => {
    desarmer();
    changerVisibilite("hidden");
    vi.advanceTimersByTime(60 * MINUTE);
    changerVisibilite("visible");
    expect(causes).toEqual([]);
  });
});
