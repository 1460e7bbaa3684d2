import { defineConfig } from "vite";

// Stand-alone page that hosts the module screen alone, for benchmarks and screenshots.
export default defineConfig({
  root: __dirname,
  base: "/",
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  logLevel: "warn",
  build: { outDir: "/tmp/zobrix-bench-module", emptyOutDir: true, chunkSizeWarningLimit: 8192 },
});
