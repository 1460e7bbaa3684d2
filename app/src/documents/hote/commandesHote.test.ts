// The interface's list of host commands against the commands the host registers in its
// sources (host/src/**/*.cpp: `table.ajouter(Commande{"nom", {{"argument", TypeArgument::…}}, …})`).
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { COMMANDES_HOTE } from "./commandesHote";

type Arguments = Record<string, string>;

function sourcesHote(dossier: string): string[] {
  return readdirSync(dossier, { withFileTypes: true }).flatMap((entree) => {
    const chemin = join(dossier, entree.name);
    if (entree.isDirectory()) return sourcesHote(chemin);
    return entree.name.endsWith(".cpp") ? [chemin] : [];
  });
}

/** The block of balanced braces that opens at `debut`. */
function bloc(texte: string, debut: number): string {
  let profondeur = 0;
  for (let i = debut; i < texte.length; i++) {
    if (texte[i] === "{") profondeur++;
    else if (texte[i] === "}" && --profondeur === 0) return texte.slice(debut + 1, i);
  }
  throw new Error("accolades non fermées");
}

/** Each registered command with its declared arguments as "texte", "entier?"… */
function commandesEnregistrees(sources: readonly string[]): Record<string, Arguments> {
  const commandes: Record<string, Arguments> = {};
  for (const source of sources) {
    for (const m of source.matchAll(/\bCommande\s*\{\s*"(\w+)"\s*,\s*/g)) {
      const nom = m[1];
      const debut = m.index + m[0].length;
      const argumentsCommande: Arguments = {};
      if (source[debut] === "{") {
        for (const a of bloc(source, debut).matchAll(
          /\{[^{}]*?"(\w+)"[^{}]*?TypeArgument::(\w+)([^{}]*)\}/g,
        )) {
          const facultatif = /facultati|optionn|true/i.test(a[3]);
          argumentsCommande[a[1]] = `${a[2].toLowerCase()}${facultatif ? "?" : ""}`;
        }
      }
      expect(commandes, `commande ${nom} enregistrée deux fois`).not.toHaveProperty(nom);
      commandes[nom] = argumentsCommande;
    }
  }
  return commandes;
}

describe("host commands", () => {
  it("reads a registration with required and optional arguments", () => {
    const source = `table.ajouter(Commande{"a", {{"x", TypeArgument::Texte}, {"n", TypeArgument::Entier, Presence::Facultatif}}, f});
      table.ajouter(Commande{"b", {}, [&](const nlohmann::json&) { return Resultat::succes(); }});`;
    expect(commandesEnregistrees([source])).toEqual({ a: { x: "texte", n: "entier?" }, b: {} });
  });

  it("are the ones the interface calls, with the same arguments", () => {
    const hote = commandesEnregistrees(
      sourcesHote(join(process.cwd(), "host", "src")).map((f) => readFileSync(f, "utf8")),
    );
    const interfaceHote = Object.fromEntries(
      Object.entries(COMMANDES_HOTE).map(([nom, c]) => [nom, { ...c.arguments } as Arguments]),
    );
    expect(Object.keys(hote).sort()).toEqual(Object.keys(interfaceHote).sort());
    for (const [nom, attendus] of Object.entries(interfaceHote)) {
      const declares = hote[nom];
      // An optional argument the host does not declare yet reaches it unchecked (the bridge
      // checks declared arguments only); once declared, it must be declared alike.
      const facultatifsNonDeclares = Object.keys(attendus).filter(
        (cle) => attendus[cle].endsWith("?") && !(cle in declares),
      );
      const comparables = Object.fromEntries(
        Object.entries(attendus).filter(([cle]) => !facultatifsNonDeclares.includes(cle)),
      );
      expect(declares, `arguments de ${nom}`).toEqual(comparables);
    }
  });
});
