// The web reader's figures, for the closing notes of a change (not a test: nothing
// here fails on a number). In Debian's chromium, headless, as web/tests/run.mjs:
//   node bench/figures.mjs PAGE.html [VELLMORAS-CLI] [--loads N] [--stories N]
// prints where the time to the first story goes (N loads from a local server, the
// median and the least) and, given the CLI, the engine's stories per second in the
// browser against the native CLI's. On a shared machine the least is the nearer to
// what a reader's idle machine shows.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(args[at + 1]);
  args.splice(at, 2);
  return value;
};
const loads = option('--loads', 9);
const stories = option('--stories', 20000);
const [pageArg, cliArg] = args;
if (!pageArg) {
  console.error('usage: node bench/figures.mjs PAGE.html [VELLMORAS-CLI] [--loads N] [--stories N]');
  process.exit(2);
}
const pagePath = resolve(pageArg);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await new Promise((done) => {
  const s = createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(readFileSync(pagePath));
  });
  s.listen(0, '127.0.0.1', () => done(s));
});
const url = `http://127.0.0.1:${server.address().port}/${basename(pagePath)}`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});

// What the page and the browser say about one load, in milliseconds since the
// navigation began: the page is read, its script runs, the engine is ready (its
// WebAssembly compiled and instantiated), started (history read), the first story
// is shown.
async function oneLoad(page, fragment, n) {
  await page.goto('about:blank');
  await page.goto(`${url}${fragment}&load=${n}`);
  await page.waitForFunction(() => window.vellmoras && window.vellmoras.timings.firstStory !== null);
  return page.evaluate(() => {
    const n = performance.getEntriesByType('navigation')[0];
    const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint');
    const t = window.vellmoras.timings;
    return {
      'page received': n.responseEnd,
      'first contentful paint': paint ? paint.startTime : NaN,
      'page script runs': t.script,
      'engine ready': t.engineReady,
      'engine started': t.engineStarted,
      'first story': t.firstStory,
      'first story - received': t.firstStory - n.responseEnd,
      'DOM content loaded': n.domContentLoadedEventEnd,
    };
  });
}

for (const [what, fragment] of [['fresh', '#seed=5&fresh'], ['with a history', '#seed=5']]) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const runs = [];
  await oneLoad(page, fragment, -1);  // the profile's first load is no reader's
  for (let i = 0; i < loads; i++) runs.push(await oneLoad(page, fragment, i));
  await context.close();
  console.log(`time to the first story, ${what} (ms since the navigation began; ${loads} loads):`);
  console.log(`  ${''.padEnd(28)} ${'median'.padStart(7)} ${'least'.padStart(7)}`);
  for (const key of Object.keys(runs[0])) {
    const values = runs.map((r) => r[key]);
    console.log(`  ${key.padEnd(28)} ${median(values).toFixed(1).padStart(7)} ${Math.min(...values).toFixed(1).padStart(7)}`);
  }
}

if (cliArg) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${url}#seed=1&fresh`);
  await page.waitForFunction(() => window.vellmoras && window.vellmoras.timings.firstStory !== null);
  await page.evaluate((n) => window.vellmoras.bench(n), Math.min(1000, stories));  // warm
  const browserSeconds = await page.evaluate((n) => window.vellmoras.bench(n), stories);
  await context.close();
  const work = mkdtempSync(join(tmpdir(), 'vellmoras-figures-'));
  const begin = process.hrtime.bigint();
  execFileSync(resolve(cliArg), ['--fresh', '--seed', '1', '-n', String(stories)],
               { cwd: work, stdio: ['ignore', 'ignore', 'inherit'], maxBuffer: 1 << 30 });
  const nativeSeconds = Number(process.hrtime.bigint() - begin) / 1e9;
  console.log(`stories per second, ${stories} stories from seed 1, fresh:`);
  console.log(`  browser (wasm, engine only)  ${(stories / browserSeconds).toFixed(0)}`);
  console.log(`  native CLI (process, output) ${(stories / nativeSeconds).toFixed(0)}`);
  console.log(`  native / browser             ${(browserSeconds / nativeSeconds).toFixed(2)}`);
}
await browser.close();
server.close();
