/// <reference types="vitest/config" />
import { defineConfig } from "vite";

// The interface is built into dist/ and packed into the host executable.
export default defineConfig({
  root: "app",
  publicDir: "public",
  base: "/",
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
  test: {
    root: ".",
    include: ["app/src/**/*.test.{ts,tsx}"],
    environment: "happy-dom",
    setupFiles: ["app/src/test-setup.ts"],
    // Whole screen scenarios on a loaded two-core machine take longer than the default 5 s.
    testTimeout: 20000,
  },
});
