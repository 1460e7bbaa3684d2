import { afterEach, describe, expect, it, vi } from "vitest";
import type { DemandeDocumentA4 } from "../types";

const demande: DemandeDocumentA4 = {
  titre: "Liste",
  dateDocument: "14/12/2026",
  structure: {},
  entetes: ["A"],
  lignes: [["1"]],
  signable: false,
};

interface FauxTravailleur {
  onmessage: ((e: { data: unknown }) => void) | null;
  onerror: ((e: { preventDefault(): void }) => void) | null;
  termine: boolean;
}

/** Fake worker: `comportement` decides what it does with each posted request. */
function installerTravailleur(
  comportement: (travailleur: FauxTravailleur, message: unknown) => void,
) {
  const crees: FauxTravailleur[] = [];
  class Faux implements FauxTravailleur {
    onmessage: ((e: { data: unknown }) => void) | null = null;
    onerror: ((e: { preventDefault(): void }) => void) | null = null;
    termine = false;
    constructor() {
      crees.push(this);
    }
    postMessage(message: unknown) {
      setTimeout(() => comportement(this, message), 0);
    }
    terminate() {
      this.termine = true;
    }
  }
  vi.stubGlobal("Worker", Faux);
  return crees;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
});

describe("background rendering", { timeout: 30_000 }, () => {
  it("hands the request to the worker and returns its answer", async () => {
    const crees = installerTravailleur((t, message) => {
      const { numero } = message as { numero: number };
      const base64Ascii = new TextEncoder().encode("JVBERg==").buffer;
      t.onmessage?.({ data: { numero, ok: true, base64Ascii } });
    });
    const { rendreTableauA4Base64 } = await import("./rendreEnArrierePlan");
    expect(await rendreTableauA4Base64(demande)).toBe("JVBERg==");
    expect(await rendreTableauA4Base64(demande)).toBe("JVBERg==");
    expect(crees).toHaveLength(1);
  });

  it("passes the generator's error on", async () => {
    installerTravailleur((t, message) => {
      const { numero } = message as { numero: number };
      t.onmessage?.({ data: { numero, ok: false, erreur: "image invalide" } });
    });
    const { rendreTableauA4Base64 } = await import("./rendreEnArrierePlan");
    await expect(rendreTableauA4Base64(demande)).rejects.toThrow("image invalide");
  });

  it("renders on the interface thread when the worker fails to start", async () => {
    const crees = installerTravailleur((t) => t.onerror?.({ preventDefault() {} }));
    const { rendreTableauA4Base64 } = await import("./rendreEnArrierePlan");
    const base64 = await rendreTableauA4Base64(demande);
    expect(atob(base64).startsWith("%PDF")).toBe(true);
    expect(crees[0].termine).toBe(true);
    expect(atob(await rendreTableauA4Base64(demande)).startsWith("%PDF")).toBe(true);
    expect(crees).toHaveLength(1);
  });
});
