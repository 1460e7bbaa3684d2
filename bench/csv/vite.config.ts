import { defineConfig } from "vite";

// Stand-alone page for the CSV benchmark: the module screen alone, plus the CSV
// operations measured directly.
export default defineConfig({
  root: __dirname,
  base: "/",
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  logLevel: "warn",
  build: { outDir: "/tmp/zobrix-bench-csv", emptyOutDir: true, chunkSizeWarningLimit: 8192 },
});
