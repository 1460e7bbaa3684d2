import { build, preview } from "vite";
import { chromium } from "playwright-core";
const cfg = "/work/main/bench/module/vite.config.ts";
await build({ configFile: cfg, build: { minify: false } });
const s = await preview({ configFile: cfg, preview: { host: "127.0.0.1", port: 0 } });
const b = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu"],
});
const p = await b.newPage({ viewport: { width: 360, height: 740 } });
await p.goto(s.resolvedUrls.local[0] + "?n=10000");
await p.waitForFunction(() => Boolean(window.banc));
await p.evaluate(() => window.banc.preparer());
await p.reload();
await p.waitForFunction(() => Boolean(window.banc));
await p.evaluate(() => window.banc.premierRendu());
const cdp = await p.context().newCDPSession(p);
await cdp.send("Profiler.enable");
await cdp.send("Profiler.start");
const mode = process.argv[2] ?? "frappes";
console.log(await p.evaluate((m) => window.banc[m](), mode));
const { profile } = await cdp.send("Profiler.stop");
const self = new Map();
const dt = profile.timeDeltas;
const counts = new Map();
profile.samples.forEach((id, i) => counts.set(id, (counts.get(id) ?? 0) + (dt[i] ?? 0)));
for (const n of profile.nodes) {
  const k = `${n.callFrame.functionName || "(anon)"} ${n.callFrame.url.split("/").pop()}:${n.callFrame.lineNumber}`;
  self.set(k, (self.get(k) ?? 0) + (counts.get(n.id) ?? 0));
}
console.log(
  [...self.entries()]
    .sort((a, b) => b[1] - a[1])
    .slice(0, 25)
    .map(([k, v]) => `${(v / 1000).toFixed(1)}ms ${k}`)
    .join("\n"),
);
await b.close();
s.httpServer.close();
