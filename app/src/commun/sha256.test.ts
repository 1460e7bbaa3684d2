import { sha256 } from "@noble/hashes/sha2";
import { bytesToHex } from "@noble/hashes/utils";
import { describe, expect, it } from "vitest";
import { sha256Hex } from "./sha256";

const reference = (texte: string) => bytesToHex(sha256(new TextEncoder().encode(texte)));

describe("sha256Hex", () => {
  it("gives the standard digest of a known text", () => {
    expect(sha256Hex("abc")).toBe(
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
    );
  });

  it("gives the same bytes as @noble/hashes on every padding edge, non-ASCII text and long inputs", () => {
    const textes = [
      // 0..200 bytes: a block boundary at 55/56/63/64 and the two-block cases after it.
      ...Array.from({ length: 201 }, (_, n) => "x".repeat(n)),
      // Multi-byte characters landing on the boundaries; a lone surrogate is encoded as U+FFFD.
      ...Array.from({ length: 40 }, (_, n) => "é".repeat(n) + "🙂".repeat(n % 7) + "\ud800"),
      `${"7c99".repeat(16)}|2026-03-01T10:00:00.000Z|gérant|CREATION|chantiers_peinture:a|version=1`,
      "Ça coûte 12 500 FCFA — façade ".repeat(4000),
    ];
    // A long text first, then short ones: the reused buffer must not leak old bytes.
    for (const texte of [textes[textes.length - 1], ...textes])
      expect(sha256Hex(texte)).toBe(reference(texte));
  });
});
