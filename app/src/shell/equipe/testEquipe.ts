// Test helper: a fresh database holding only the owner's account.
import type { BaseLocale } from "../../records/store/base";
import { nouvelleBaseDeTest } from "../../records/store/testBase";
import type { CompteUtilisateur } from "../securite/compte";

export const proprietaire: CompteUtilisateur = {
  id: "00000000-0000-4000-8000-000000000001",
  identifiant: "Patron",
  nom_affiche: "Patron",
  nom_complet: "Jean Patron",
  role: "proprietaire",
  sel_hex: "00".repeat(16),
  pin_hash_hex: "11".repeat(32),
  actif: true,
  cree_le: "2026-01-01T00:00:00.000Z",
};

export async function baseAvecProprietaire(): Promise<BaseLocale> {
  const base = await nouvelleBaseDeTest();
  await base.comptes.add(proprietaire as unknown as Record<string, unknown>);
  return base;
}
