import { describe, expect, it } from "vitest";
import {
  deriverEmpreinte,
  octetsVersHex,
  pbkdf2Bibliotheque,
  pbkdf2NavigateurSur,
} from "../../../commun/pbkdf2";
import { pbkdf2Sha256Specialise } from "./pbkdf2Specialise";

const hex = (n: number, octet: string) => octet.repeat(n);
const specialise = (secret: string, selHex: string, iterations: number) =>
  octetsVersHex(
    pbkdf2Sha256Specialise(
      new TextEncoder().encode(secret),
      Uint8Array.from(selHex.match(/../g) ?? [], (x) => parseInt(x, 16)),
      iterations,
    ),
  );

describe("PBKDF2 of the phones without crypto.subtle", () => {
  it("gives the same fingerprint as the library and the browser, byte for byte", async () => {
    // Salts whose first block crosses the padding boundaries; keys longer than a block.
    const cas: Array<[string, string, number]> = [
      ["123456", "00112233445566778899aabbccddeeff", 1],
      ["000000", hex(16, "ff"), 2],
      ["Mot de passe très sûr é€😀", hex(16, "0f"), 1000],
      ["", hex(16, "a1"), 10],
      ["x".repeat(64), hex(51, "5a"), 3],
      ["y".repeat(65), hex(52, "5b"), 3],
      ["z".repeat(200), hex(55, "5c"), 2],
      ["123456", hex(60, "01"), 2],
      ["123456", hex(0, "01"), 2],
      ["123456", hex(100, "02"), 2],
    ];
    for (const [secret, sel, iterations] of cas) {
      const vu = specialise(secret, sel, iterations);
      const message = `${secret.length} ${sel.length / 2}`;
      expect(vu, message).toBe(await deriverEmpreinte(secret, sel, iterations, pbkdf2Bibliotheque));
      expect(vu, message).toBe(
        await deriverEmpreinte(secret, sel, iterations, pbkdf2NavigateurSur),
      );
    }
  });

  it("matches the browser at the real iteration count", async () => {
    const sel = hex(16, "8c");
    expect(specialise("246810", sel, 600000)).toBe(
      await deriverEmpreinte("246810", sel, 600000, pbkdf2NavigateurSur),
    );
  }, 30_000);
});
