import { defineConfig } from "vite";

// Stand-alone page hosting the document builder and the A4 viewer, for benchmarks and screenshots.
export default defineConfig({
  root: __dirname,
  base: "/",
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  logLevel: "warn",
  build: { outDir: "/tmp/zobrix-bench-documents", emptyOutDir: true, chunkSizeWarningLimit: 8192 },
});
