import { afterEach, expect, it, vi } from "vitest";
import { appliquerCalculs, trouverModule } from "../../records/catalogue";
import { texteCsv } from "../../records/csv";
import { morceauxTexteCsv } from "./exportCsv";

const module1 = trouverModule("module1")!;
afterEach(() => vi.restoreAllMocks());

it("gives the file text in one piece per slice of lines, the same text once joined", async () => {
  // Every reading of the clock says a slice's time is up: 64 lines per piece.
  let horloge = 0;
  vi.spyOn(performance, "now").mockImplementation(() => (horloge += 50));
  const fiches = Array.from({ length: 200 }, (_, i) =>
    appliquerCalculs(module1, { ...module1.exemples[i % 3], numero_chantier: `CH-${i}` }),
  );
  const parts: number[] = [];
  const morceaux: string[] = [];
  for await (const morceau of morceauxTexteCsv(module1, fiches, {
    surAvancement: (p) => parts.push(p),
  }))
    morceaux.push(morceau);
  expect(morceaux).toHaveLength(5); // header, 64, 64, 64, 8
  expect(morceaux.join("")).toBe(texteCsv(module1, fiches));
  expect(parts).toEqual([64 / 200, 128 / 200, 192 / 200, 1]);

  const vide: string[] = [];
  for await (const morceau of morceauxTexteCsv(module1, [])) vide.push(morceau);
  expect(vide.join("")).toBe(texteCsv(module1, []));
});
