// A new version of the site replaces the old one whole, at the next start, and leaves the
// saved progress as it was.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {launch, open, phonePage, root, serve, site, tap, typeAnswer, until} from './support.mjs';

let copy;
let server;
let browser;

before(async () => {
  copy = mkdtempSync(path.join(tmpdir(), 'picquiz-site-'));
  cpSync(site, copy, {recursive: true});
  server = await serve(copy);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(copy, {recursive: true, force: true});
});

const served = (page, file) => page.evaluate(async (file) => (await fetch(file)).text(), file);
const versions = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('picquiz-core-')));

test('a new version takes over at the next start, whole, and the progress stays', async () => {
  let page = await phonePage(browser);
  await open(page, server.url);
  await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the menu');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
  await tap(page, 'playButton');
  await until(page, (s) => s.question?.number === 1 && s.pool.length === 20, 'the first question');
  await typeAnswer(page);
  await until(page, (s) => s.progress.question === 1, 'the answer saved');
  const progress = await page.evaluate(() => localStorage.getItem('picquiz.prefs'));
  const [old] = await versions(page);

  // The next build: another page style, so another version.
  appendFileSync(path.join(copy, 'page.css'), '\n/* the next version */\n');
  execFileSync('python3', [path.join(root, 'web/make_site.py'), copy, '--restamp']);

  // While a page of the old version is open, the old version serves it all, reloads included.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.reload();
  await page.waitForFunction(() => window.picquiz && window.picquiz.framesShown() > 0, {timeout: 30000});
  assert.doesNotMatch(await served(page, 'page.css'), /the next version/);
  assert.deepEqual(await versions(page).then((v) => v.includes(old)), true);
  await page.close();

  // The next start (the old version's last page gone, so its worker has handed over) is the new
  // version's, with every file of it, and the same progress.
  await new Promise((r) => setTimeout(r, 500));
  page = await phonePage(browser);
  await open(page, server.url);
  assert.match(await served(page, 'page.css'), /the next version/);
  const now = await versions(page);
  assert.equal(now.length, 1);
  assert.notEqual(now[0], old);
  assert.equal(await page.evaluate(() => localStorage.getItem('picquiz.prefs')), progress);
  const state = await until(page, (s) => s.scene === 'MainMenu', 'the menu of the new version');
  assert.equal(state.progress.question, 1);
  assert.deepEqual(page.errors, []);
});
