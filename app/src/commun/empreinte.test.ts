import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { empreinteSha256 } from "./empreinte";

describe("empreinteSha256", () => {
  it("gives the FIPS 180-4 digests", () => {
    expect(empreinteSha256("")).toBe(
      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
    );
    expect(empreinteSha256("abc")).toBe(
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
    );
  });

  it.each(["Réceptionné, Livré & Soldé|Œ|€ 1 000", "x".repeat(1000)])(
    "hashes the UTF-8 bytes of %j",
    (texte) => {
      expect(empreinteSha256(texte)).toBe(createHash("sha256").update(texte, "utf8").digest("hex"));
    },
  );
});
