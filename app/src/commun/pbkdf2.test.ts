import { describe, expect, it } from "vitest";
import { pbkdf2Sync } from "node:crypto";
import {
  deriverEmpreinte,
  genererSelHex,
  hexVersOctets,
  octetsVersHex,
  pbkdf2Bibliotheque,
  pbkdf2NavigateurSur,
} from "./pbkdf2";

describe("deriverEmpreinte", () => {
  // Known PBKDF2-HMAC-SHA-256 vector (RFC 7914 §11): "passwd" / "salt", 1 iteration.
  it("matches the published vector with both engines", async () => {
    const selHex = octetsVersHex(new TextEncoder().encode("salt"));
    const attendu = "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc";
    expect(await deriverEmpreinte("passwd", selHex, 1, pbkdf2NavigateurSur)).toBe(attendu);
    expect(await deriverEmpreinte("passwd", selHex, 1, pbkdf2Bibliotheque)).toBe(attendu);
  });

  it("gives the same 64 lower-case hex digits through crypto.subtle and the fallback", async () => {
    const selHex = "00ff10a0b1c2d3e4f5061728394a5b6c";
    const cas = ["123456", "000000", "Mot de passe é ü 😀", " 987654 "];
    for (const secret of cas) {
      const sur = await deriverEmpreinte(secret, selHex, 2048, pbkdf2NavigateurSur);
      const repli = await deriverEmpreinte(secret, selHex, 2048, pbkdf2Bibliotheque);
      const reference = pbkdf2Sync(
        Buffer.from(secret, "utf8"),
        hexVersOctets(selHex),
        2048,
        32,
        "sha256",
      );
      expect(sur).toMatch(/^[0-9a-f]{64}$/);
      expect(repli).toBe(sur);
      expect(sur).toBe(reference.toString("hex"));
    }
  });

  it("uses the secret exactly as typed and depends on the salt", async () => {
    const sel = "0123456789abcdef0123456789abcdef";
    const base = await deriverEmpreinte("123456", sel, 16);
    expect(await deriverEmpreinte(" 123456", sel, 16)).not.toBe(base);
    expect(await deriverEmpreinte("123456", "fedcba9876543210fedcba9876543210", 16)).not.toBe(base);
  });
});

describe("hex helpers", () => {
  it("round-trips bytes and reads an odd-length text by whole pairs", () => {
    const octets = new Uint8Array([0, 1, 15, 16, 127, 128, 255]);
    expect(octetsVersHex(octets)).toBe("00010f107f80ff");
    expect(Array.from(hexVersOctets("00010f107f80ff"))).toEqual(Array.from(octets));
    expect(Array.from(hexVersOctets("abc"))).toEqual([0xab]);
  });

  it("draws a fresh 16-byte salt each time", () => {
    const a = genererSelHex();
    expect(a).toMatch(/^[0-9a-f]{32}$/);
    expect(genererSelHex()).not.toBe(a);
    expect(genererSelHex(4)).toMatch(/^[0-9a-f]{8}$/);
  });
});
