// Test helper: a fresh, empty database per test (fake-indexeddb in Vitest).
import { nouvelUuid } from "../../commun/aleatoire";
import { BaseLocale, utiliserBase } from "./base";

export async function nouvelleBaseDeTest(): Promise<BaseLocale> {
  const base = new BaseLocale(`test-${nouvelUuid()}`);
  await base.open();
  utiliserBase(base);
  return base;
}
