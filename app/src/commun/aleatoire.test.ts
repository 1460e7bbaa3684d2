import { expect, it } from "vitest";
import { nouvelUuid, octetsIdentifiant, uuidDepuisOctets } from "./aleatoire";

it("writes 16 bytes as a version 4 UUID with its version and variant bits forced", () => {
  const octets = Uint8Array.from({ length: 16 }, (_, i) => i * 17);
  expect(uuidDepuisOctets(octets)).toBe("00112233-4455-4677-8899-aabbccddeeff");
});

it("hands out each reserved byte once, across refills of the reserve", () => {
  const ids = Array.from({ length: 1000 }, nouvelUuid); // 16 000 bytes: several refills
  expect(new Set(ids).size).toBe(1000);
  for (const id of ids)
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  const a = octetsIdentifiant(8);
  const copie = Uint8Array.from(a);
  octetsIdentifiant(4096); // forces a new reserve
  expect(a).toEqual(copie); // an earlier draw is never rewritten
});
