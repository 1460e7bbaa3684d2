import { defineConfig } from "vitest/config";

// The Windows program under Wine (make test-windows); Wine's first start of a prefix is slow.
export default defineConfig({
  test: {
    include: ["e2e/windows/**/*.windows.ts"],
    environment: "node",
    testTimeout: 180_000,
    hookTimeout: 180_000,
    fileParallelism: false,
  },
});
