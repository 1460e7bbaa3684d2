// Debian's Chromium as every bench starts it: headless, no sandbox, no GPU, and none of the
// background traffic (updates, first-run pages) that would add noise to the figures.
import { chromium } from "playwright-core";

export const EXECUTABLE_CHROMIUM = "/usr/bin/chromium";

export const ARGUMENTS_CHROMIUM = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

/** Launches Chromium with the flags above, plus the bench's own ones. */
export function lancerChromium(argumentsEnPlus = []) {
  return chromium.launch({
    executablePath: EXECUTABLE_CHROMIUM,
    args: [...ARGUMENTS_CHROMIUM, ...argumentsEnPlus],
  });
}
