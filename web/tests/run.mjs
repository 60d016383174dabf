// The web reader's tests, in Debian's chromium (headless) driven by playwright-core:
//   node tests/run.mjs PAGE.html VELLMORAS-CLI [SCREENSHOT-FOLDER]
// The page is served from its folder on a loopback port, and also opened from disk.
// Each story the page tells is compared with what vellmoras-cli prints.
// VELLMORAS_WEB_FIGURES=1 also prints the engine's speed in the browser.
import { chromium } from 'playwright-core';
import axe from 'axe-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, writeFileSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [pageArg, cliArg, shotsArg] = process.argv.slice(2);
if (!pageArg || !cliArg) {
  console.error('usage: node tests/run.mjs PAGE.html VELLMORAS-CLI [SCREENSHOT-FOLDER]');
  process.exit(2);
}
const pagePath = resolve(pageArg);
const cli = resolve(cliArg);
const shots = resolve(shotsArg || join(dirname(pagePath), 'screenshots'));
const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), 'vellmoras-web-'));

// Chromium as this machine runs it: no sandbox (root), no network of its own.
const browserFlags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

function runCli(args, options = {}) {
  return execFileSync(cli, args, { cwd: work, encoding: 'utf8', ...options });
}
// One story per element, as vellmoras-cli separates them.
function cliStories(args) { return runCli(args).split('\f\n'); }

// A static server of the page's folder on a loopback port.
function serve(folder) {
  const server = createServer((request, response) => {
    const name = basename(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    try {
      const body = readFileSync(join(folder, name || 'vellmoras.html'));
      response.writeHead(200, { 'content-type': name.endsWith('.html') ? 'text/html; charset=utf-8' : 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

let failures = 0;
let passes = 0;
async function check(name, body) {
  try {
    await body();
    passes++;
    console.log(`ok   ${name}`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}\n     ${String(e && e.stack || e).split('\n').slice(0, 6).join('\n     ')}`);
  }
}
function expectEqual(actual, expected, what) {
  if (actual !== expected) {
    const at = [...actual].findIndex((c, i) => c !== expected[i]);
    throw new Error(`${what}: differs at character ${at}\n  page: ${JSON.stringify(actual.slice(Math.max(0, at - 40), at + 40))}\n  cli:  ${JSON.stringify(expected.slice(Math.max(0, at - 40), at + 40))}`);
  }
}

// The story shown, once the page has saved it (a story's save runs after it is shown).
async function storyOf(page) {
  await page.waitForFunction(() => document.getElementById('story').textContent !== '');
  await page.evaluate(() => window.vellmoras.saved());
  return page.locator('#story').evaluate((e) => e.textContent);
}
// Tells another story (the button) and returns it once it is shown.
async function another(page) {
  const before = await page.evaluate(() => history.length);
  await page.click('#another');
  await page.waitForFunction((n) => history.length > n, before);
  return storyOf(page);
}
async function storedHistory(page) {
  return page.evaluate(() => localStorage.getItem('vellmoras.history.builtin'));
}
function visitsOfScene1(historyText) { return Number(historyText.split('\n')[0].trim().split(/\s+/)[0]); }

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: browserFlags });
const server = await serve(dirname(pagePath));
const base = `http://127.0.0.1:${server.address().port}/${basename(pagePath)}`;
const fresh = () => browser.newContext();

await check('the story equals the CLI\'s for several seeds, fresh', async () => {
  const context = await fresh();
  const page = await context.newPage();
  for (const seed of [0, 5, 77, 4242, 2000000000]) {
    await page.goto(`${base}#seed=${seed}&fresh`);
    await page.reload();  // a fragment alone does not load the page again
    expectEqual(await storyOf(page), runCli(['--fresh', '--seed', String(seed)]), `seed ${seed}`);
  }
  await page.goto(`${base}#seed=12&fresh&start=vellmora_novels`);
  await page.reload();
  expectEqual(await storyOf(page), runCli(['--fresh', '--seed', '12', '--start', 'vellmora_novels']), '#start');
  if (await storedHistory(page) !== null) throw new Error('#fresh saved a history');
  await context.close();
});

await check('stories grow the history as the CLI\'s do, and it persists across reloads', async () => {
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${base}#seed=5`);
  const told = [await storyOf(page)];
  for (let i = 0; i < 4; i++) told.push(await another(page));
  const stats = join(work, 'grown.dat');
  rmSync(stats, { force: true });
  const expected = cliStories(['--seed', '5', '-n', '5', '--stats', stats]);
  told.forEach((text, i) => expectEqual(text, expected[i], `story ${i + 1}`));
  const stored = await storedHistory(page);
  if (visitsOfScene1(stored) !== 5) throw new Error(`scene 1 visits ${visitsOfScene1(stored)}, not 5`);
  // A reload starts from the stored history: as the CLI does from its file.
  await page.goto(`${base}#seed=9`);
  await page.reload();
  expectEqual(await storyOf(page), cliStories(['--seed', '9', '--stats', stats])[0], 'after a reload');
  if (visitsOfScene1(await storedHistory(page)) !== 6) throw new Error('the reload\'s story was not counted');
  await context.close();
});

await check('two tabs merge their visits into one history', async () => {
  const context = await fresh();
  const a = await context.newPage();
  const b = await context.newPage();
  await a.goto(`${base}#seed=1`);
  await storyOf(a);
  await b.goto(`${base}#seed=2`);
  await storyOf(b);
  // Each story of either tab is one more visit of scene 1 in the one stored history,
  // as the other tab reads it.
  const steps = [[a, b], [b, a], [a, b]];
  for (const [index, [teller, reader]] of steps.entries()) {
    await another(teller);
    const visits = visitsOfScene1(await storedHistory(reader));
    if (visits !== 3 + index) throw new Error(`after story ${3 + index}: scene 1 visits ${visits}`);
  }
  await context.close();
});

await check('download and load history round-trip with vellmoras-cli --seen', async () => {
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${base}#seed=8`);
  await storyOf(page);
  await another(page);
  const download = page.waitForEvent('download');
  await page.click('#download');
  const file = await download;
  if (file.suggestedFilename() !== 'vellmoras_e.dat') throw new Error(file.suggestedFilename());
  const saved = join(work, 'downloaded.dat');
  await file.saveAs(saved);
  expectEqual(readFileSync(saved, 'utf8'), await storedHistory(page), 'downloaded file');
  const cliFile = join(work, 'cli-two.dat');
  rmSync(cliFile, { force: true });
  runCli(['--seed', '8', '-n', '2', '--stats', cliFile]);
  const seen = (file) => runCli(['--seen', '--stats', file]).replaceAll(file, 'FILE');
  expectEqual(seen(saved), seen(cliFile), '--seen');
  // Loading a history into a new profile, after the question.
  const other = await fresh();
  const page2 = await other.newPage();
  await page2.goto(`${base}#seed=3`);
  await storyOf(page2);
  let asked = '';
  page2.on('dialog', (d) => { asked = d.message(); d.accept(); });
  await page2.setInputFiles('#load-file', cliFile);
  await page2.waitForFunction(() => /is now this browser/.test(document.getElementById('notice').textContent));
  if (!/Replace the history/.test(asked)) throw new Error(`asked: ${asked}`);
  expectEqual(await storedHistory(page2), readFileSync(cliFile, 'utf8'), 'loaded history');
  // A file that is no history changes nothing.
  writeFileSync(join(work, 'bad.dat'), 'not a history\n');
  await page2.setInputFiles('#load-file', join(work, 'bad.dat'));
  await page2.waitForFunction(() => /is no history/.test(document.getElementById('notice').textContent));
  expectEqual(await storedHistory(page2), readFileSync(cliFile, 'utf8'), 'after a bad file');
  await other.close();
  await context.close();
});

await check('a share link tells the fifth story again in a fresh profile', async () => {
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${base}#seed=3`);
  await storyOf(page);
  let fifth = '';
  for (let i = 0; i < 4; i++) fifth = await another(page);
  await page.click('#share');
  const link = await page.inputValue('#share-url');
  const receiver = await fresh();
  const page2 = await receiver.newPage();
  await page2.goto(link);
  expectEqual(await storyOf(page2), fifth, 'shared story');
  if (await storedHistory(page2) !== null) throw new Error('the shared story touched the receiver\'s history');
  console.log(`     (share link of the fifth story: ${link.length - base.length} characters after the address)`);
  await receiver.close();
  await context.close();
});

await check('back and forward show the stored stories and count none', async () => {
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${base}#seed=6`);
  const first = await storyOf(page);
  const second = await another(page);
  const third = await another(page);
  const visits = visitsOfScene1(await storedHistory(page));
  await page.goBack();
  await page.waitForFunction((t) => document.getElementById('story').textContent === t, second);
  await page.goBack();
  await page.waitForFunction((t) => document.getElementById('story').textContent === t, first);
  await page.goForward();
  await page.waitForFunction((t) => document.getElementById('story').textContent === t, second);
  if (visitsOfScene1(await storedHistory(page)) !== visits) throw new Error('going back counted a story');
  if (third === second) throw new Error('no new story was told');
  // The keyboard tells another story.
  await page.keyboard.press('n');
  await page.waitForFunction((t) => document.getElementById('story').textContent !== t, second);
  await context.close();
});

await check('a scenario opened from a file tells the CLI\'s story; a bad one shows --check\'s errors', async () => {
  const scn = resolve(here, '../../docs/examples/lighthouse.scn');
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${base}#seed=4&fresh`);
  await storyOf(page);
  await page.setInputFiles('#open-file', scn);
  await page.waitForFunction(() => document.title.startsWith('lighthouse.scn'));
  expectEqual(await storyOf(page), runCli(['--scenario', scn, '--fresh', '--seed', '4']), 'lighthouse');
  const bad = join(work, 'bad.scn');
  writeFileSync(bad, '@scene 1 start\n@branch 9\n@bogus\n');
  let expected = '';
  try { runCli(['--check', '--scenario', bad], { stdio: 'pipe' }); } catch (e) { expected = e.stderr; }
  await page.setInputFiles('#open-file', bad);
  await page.waitForFunction(() => /cannot be read/.test(document.getElementById('notice').textContent));
  const shown = await page.textContent('#notice');
  for (const line of expected.trim().split('\n')) {
    const error = line.replace(/^vellmoras-cli: /, '').replace(bad, 'bad.scn');
    if (!shown.includes(error)) throw new Error(`missing ${JSON.stringify(error)} in ${JSON.stringify(shown)}`);
  }
  await context.close();
});

await check('Saltmere can be chosen, with its own history, and shared', async () => {
  const scn = resolve(here, '../../scenario/saltmere.scn');
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${base}#seed=14`);
  const builtin = await storyOf(page);
  await page.selectOption('#scenario', 'saltmere');
  await page.waitForFunction((t) => document.getElementById('story').textContent !== t, builtin);
  const stats = join(work, 'saltmere.dat');
  rmSync(stats, { force: true });
  expectEqual(await storyOf(page), cliStories(['--scenario', scn, '--seed', '14', '--stats', stats])[0], 'Saltmere');
  const own = await page.evaluate(() => localStorage.getItem('vellmoras.history.saltmere'));
  expectEqual(own, readFileSync(stats, 'utf8'), 'Saltmere\'s history');
  const second = await another(page);
  await page.click('#share');
  const link = await page.inputValue('#share-url');
  const receiver = await fresh();
  const page2 = await receiver.newPage();
  await page2.goto(link);
  expectEqual(await storyOf(page2), second, 'shared Saltmere story');
  await receiver.close();
  await context.close();
});

await check('the page works opened from disk', async () => {
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${pathToFileURL(pagePath).href}#seed=31&fresh`);
  expectEqual(await storyOf(page), runCli(['--fresh', '--seed', '31']), 'file://');
  await context.close();
});

await check('vellmoras-cli --web writes a page that tells its scenario\'s stories', async () => {
  const scn = resolve(here, '../../docs/examples/lighthouse.scn');
  const own = join(work, 'lighthouse.html');
  writeFileSync(own, runCli(['--web', '--scenario', scn]));
  const context = await fresh();
  const page = await context.newPage();
  await page.goto(`${pathToFileURL(own).href}#seed=21&fresh`);
  expectEqual(await storyOf(page), runCli(['--scenario', scn, '--fresh', '--seed', '21']), '--web page');
  if (!(await page.title()).startsWith('lighthouse.scn')) throw new Error(await page.title());
  await context.close();
});

await check('no accessibility violation (axe-core), light and dark, and screenshots', async () => {
  mkdirSync(shots, { recursive: true });
  for (const [label, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1280, height: 900 }]]) {
    for (const scheme of ['light', 'dark']) {
      const context = await browser.newContext({ viewport, colorScheme: scheme });
      const page = await context.newPage();
      await page.goto(`${base}#seed=5&fresh`);
      await storyOf(page);
      await page.addScriptTag({ content: axe.source });
      const result = await page.evaluate(() => window.axe.run(document));
      if (result.violations.length > 0) {
        throw new Error(`${label} ${scheme}: ` + result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.length})`).join('; '));
      }
      await page.screenshot({ path: join(shots, `${label}-${scheme}.png`) });
      await context.close();
    }
  }
});

// Figures, not tests: how soon the first story stands, and the engine's speed.
{
  const context = await fresh();
  const page = await context.newPage();
  const times = [];
  for (let i = 0; i < 5; i++) {
    await page.goto(`${base}#seed=${i}&fresh`);
    await page.reload();
    await storyOf(page);
    times.push(await page.evaluate(() => window.vellmoras.timings));
  }
  const median = (key) => times.map((t) => t[key]).sort((x, y) => x - y)[2].toFixed(0);
  console.log(`     first story ${median('firstStory')} ms after navigation began (median of 5); ` +
              `script ${median('script')} ms, engine ready ${median('engineReady')} ms, ` +
              `engine started ${median('engineStarted')} ms`);
  if (process.env.VELLMORAS_WEB_FIGURES) {
    const seconds = await page.evaluate(() => window.vellmoras.bench(20000));
    console.log(`     ${(20000 / seconds).toFixed(0)} stories a second in the browser`);
  }
  await context.close();
}

await browser.close();
server.close();
rmSync(work, { recursive: true, force: true });
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
