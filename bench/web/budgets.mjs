// The web budgets, the game's page against the minimal emscripten page (bench/web/minimal.cpp)
// in the same headless Chromium in the same run, at a phone's size (390x844 at 3x, touch):
//   first load: the bytes, gzip-compressed as a server would send them, of everything the page
//     fetched before its first frame (page, code, data, font, first pictures);
//   first frame: from the page's start (navigation) to its first frame on the canvas;
//   frame: a whole frame drawn and finished on the canvas (the game: its game scene), median;
//   memory: what the page holds, the wasm memory plus the JS heap plus the canvas bitmaps.
// Usage: node bench/web/budgets.mjs [ROUNDS] [--before SITE]   (after the web preset is built;
// scripts/compare web). --before also measures an older build's site folder (a copy of
// build/web/site), its loads taken in turn with the others, and gives the ratio now/before.
import {readFileSync, existsSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {dump, launch, root, serve, tap, until} from '../../tests/web/support.mjs';

const args = process.argv.slice(2);
const beforeAt = args.indexOf('--before');
const beforeSite = beforeAt >= 0 ? path.resolve(args.splice(beforeAt, 2)[1]) : null;
const rounds = Number(args[0] || 5);
const gameSite = path.join(root, 'build/web/site');
const minimalSite = path.join(root, 'build/web/bench-site');
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const gzipped = new Map();
function compressedBytes(site, url) {
  const file = path.join(site, decodeURIComponent(new URL(url).pathname).replace(/\/$/, '/index.html'));
  if (!gzipped.has(file)) {
    gzipped.set(file, existsSync(file) ? gzipSync(readFileSync(file), {level: 6}).length : 0);
  }
  return gzipped.get(file);
}

async function measure(browser, server, site, game) {
  const context = await browser.createBrowserContext();  // no cache, no storage from before
  const page = await context.newPage();
  await page.setViewport(phone);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('picquiz-first-frame').length > 0,
                             {timeout: 30000});
  const timing = await page.evaluate(() => {
    const first = performance.getEntriesByName('picquiz-first-frame')[0].startTime;
    const fetched = performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first).map((r) => r.name);
    return {first, fetched: [location.href, ...fetched]};
  });
  const bytes = timing.fetched.reduce((sum, url) => sum + compressedBytes(site, url), 0);
  let frame;
  if (game) {
    await until(page, (s) => s.scene === 'MainMenu' && s.objects.some((o) => o.name === 'playButton'), 'the menu');
    await tap(page, 'playButton');
    await until(page, (s) => s.scene === 'GameScreenTheme' && s.pool && s.pool.length === 20 && s.ad.banner,
                'the game scene');
    await new Promise((r) => setTimeout(r, 300));
    frame = await page.evaluate(() => window.picquiz.frameMs(31));
  } else {
    frame = await page.evaluate(() => window.minimal.frameMs(31));
  }
  const metrics = await page.metrics();
  const held = await page.evaluate(() => {
    if (window.picquiz) return window.picquiz.memory();
    const canvas = document.getElementById('game');
    return {wasm: Module.HEAPU8.length, bitmaps: canvas.width * canvas.height * 4 + 192 * 192 * 4};
  });
  const memory = held.wasm + held.bitmaps + metrics.JSHeapUsedSize;
  await context.close();
  if (errors.length) throw new Error(`the page threw: ${errors.join('; ')}`);
  return {bytes, first: timing.first, frame, memory};
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ratio = (a, b) => (a / b).toFixed(2);

const game = await serve(gameSite);
const minimal = await serve(minimalSite);
const older = beforeSite ? await serve(beforeSite) : null;
const browser = await launch();
const results = {game: [], minimal: [], before: []};
try {
  await measure(browser, game, gameSite, true);  // warm-up: the browser's own start
  for (let i = 0; i < rounds; ++i) {
    results.game.push(await measure(browser, game, gameSite, true));
    results.minimal.push(await measure(browser, minimal, minimalSite, false));
    if (older) results.before.push(await measure(browser, older, beforeSite, true));
  }
} finally {
  await browser.close();
  game.stop();
  minimal.stop();
  older?.stop();
}

const rows = [
  ['first load (KB, gzip)', 'bytes', (v) => v / 1024, 1.5 * 1024 * 1024, '<= 1.5 MB'],
  ['first frame (ms)', 'first', (v) => v, 1500, '<= 1.5 s'],
  ['game-scene frame (ms)', 'frame', (v) => v, 4, '<= 4 ms'],
  ['memory (MiB)', 'memory', (v) => v / 1048576, 64 * 1024 * 1024, '<= 64 MB'],
];
const version = (await import('node:child_process')).execFileSync('/usr/bin/chromium', ['--version'], {stdio: ['ignore', 'pipe', 'ignore']}).toString().trim();
console.log(`== Web budgets: the game's page vs the minimal emscripten page (one picture, one text)`);
console.log(`   ${version} headless, 390x844 at 3x with touch, fresh context per load; median of ${rounds} loads each`);
const then = older ? `${'before'.padStart(10)} ${'now/bef'.padStart(7)} ` : '';
if (older) console.log(`   before: ${beforeSite}`);
console.log(`   ${'measure'.padEnd(24)} ${'game'.padStart(10)} ${'minimal'.padStart(10)} ${'ratio'.padStart(7)}  ${then}goal`);
let over = 0;
for (const [name, key, show, goal, says] of rows) {
  const g = median(results.game.map((r) => r[key]));
  const m = median(results.minimal.map((r) => r[key]));
  const ok = g <= goal;
  over += ok ? 0 : 1;
  let was = '';
  if (older) {
    const b = median(results.before.map((r) => r[key]));
    was = `${show(b).toFixed(1).padStart(10)} ${(ratio(g, b) + 'x').padStart(7)} `;
  }
  console.log(`   ${name.padEnd(24)} ${show(g).toFixed(1).padStart(10)} ${show(m).toFixed(1).padStart(10)} ${(ratio(g, m) + 'x').padStart(7)}  ${was}${says}${ok ? '' : '  OVER'}`);
}
process.exitCode = over ? 1 : 0;
