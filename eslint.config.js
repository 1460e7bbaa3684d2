import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";

// One direction of dependencies inside app/src, checked on every relative import:
//   screens (shell → modules, lan, training) → documents → ui → commun
//   screens and documents → records (engine: catalogue, store, journal, roles) → commun
// shell is the top: it composes the other screens, which never import it back.
// Test helpers (test*.ts) are for tests only.
const DOSSIERS = ["shell", "modules", "lan", "training", "documents", "ui", "records", "commun"];
const INTERDITS = {
  shell: [],
  modules: ["shell"],
  lan: ["shell"],
  training: ["shell"],
  documents: ["shell", "modules", "lan", "training"],
  ui: ["shell", "modules", "lan", "training", "documents", "records"],
  records: ["shell", "modules", "lan", "training", "documents", "ui"],
  commun: ["shell", "modules", "lan", "training", "documents", "ui", "records"],
};
// The engine and the pure helpers have no DOM components.
const SANS_INTERFACE = ["records", "commun"];

function interdictions(dossier, pourTests) {
  const motifs = [];
  const dossiers = INTERDITS[dossier];
  if (dossiers.length > 0) {
    motifs.push({
      regex: `^(\\.\\./)+(${dossiers.join("|")})(/|$)`,
      message: `${dossier}/ ne dépend pas de ${dossiers.join(", ")}/ (sens unique des dépendances, voir README).`,
    });
  }
  if (SANS_INTERFACE.includes(dossier)) {
    motifs.push({
      regex: "^preact(/|$)",
      message: `${dossier}/ reste sans composant d'interface.`,
    });
  }
  if (!pourTests) {
    motifs.push({
      regex: "(^|/)test[A-Z][^/]*$",
      message: "Les aides de test ne servent qu'aux tests.",
    });
  }
  return ["error", { patterns: motifs }];
}

const FICHIERS_TEST = ["**/*.test.{ts,tsx}", "**/test[A-Z]*.{ts,tsx}"];

export default tseslint.config(
  { ignores: ["dist", "build", "node_modules"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_" },
      ],
    },
  },
  ...DOSSIERS.flatMap((dossier) => [
    {
      files: [`app/src/${dossier}/**/*.{ts,tsx}`],
      rules: { "no-restricted-imports": interdictions(dossier, false) },
    },
    {
      files: FICHIERS_TEST.map((motif) => `app/src/${dossier}/${motif}`),
      rules: { "no-restricted-imports": interdictions(dossier, true) },
    },
  ]),
);
