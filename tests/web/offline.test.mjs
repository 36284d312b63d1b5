// Installed and offline: the service worker keeps the game at the first visit and the pictures
// ahead; with the network gone the first question is played, the next one comes from what was
// kept, a reload starts the game and keeps the progress, and a picture that was never kept is
// said to be missing (with a retry that brings it once the network is back), never shown empty,
// from the frame that would show it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browser, dump, open, page, screenshot, servedInBrowser, server, tap, typeAnswer, until} from './support.mjs';

servedInBrowser({phone: true});

const controlled = () => page.evaluate(() => Boolean(navigator.serviceWorker.controller));
const kept = (prefix) => page.evaluate(async (prefix) => {
  const names = await caches.keys();
  const counts = {};
  for (const name of names.filter((n) => n.startsWith(prefix))) {
    counts[name] = (await (await caches.open(name)).keys()).length;
  }
  return counts;
}, prefix);

test('the service worker keeps the game and the pictures ahead at the first visit', async () => {
  await open(page, server.url);
  await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the menu');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
  assert.ok(await controlled());
  const core = await kept('picquiz-core-');
  assert.equal(Object.keys(core).length, 1, 'one version');
  assert.ok(Object.values(core)[0] >= 12, `the game's files: ${JSON.stringify(core)}`);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'fullscreen');
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
});

test('with the network gone a question is played, the next one shows, and a reload keeps it', async () => {
  await tap(page, 'playButton');
  await until(page, (s) => s.scene === 'GameScreenTheme' && s.question?.number === 1 && s.ad.banner,
              'the first question');
  // The pictures of the questions ahead are kept (two each: the question's and the solved one).
  await page.waitForFunction(async () => {
    const cache = await caches.open('picquiz-pictures');
    return (await cache.keys()).length >= 20;
  }, {timeout: 20000});
  await page.setOfflineMode(true);
  await typeAnswer(page);
  let state = await until(page, (s) => s.result?.kind === 'right' && s.result.tokensInFlight === 0,
                          'the right answer, offline', 15000);
  assert.equal(state.progress.money, 205);
  await tap(page, 'nextButton');
  state = await until(page, (s) => s.question?.number === 2 && !s.result, 'the second question, offline');
  assert.equal(await page.$eval('#message', (m) => m.hidden), true, 'no notice: its picture was kept');
  await screenshot(page, 'web-offline-question');

  await page.reload();
  await page.waitForFunction(() => window.picquiz && window.picquiz.framesShown() > 0, {timeout: 30000});
  state = await until(page, (s) => s.scene === 'MainMenu', 'the menu, offline');
  assert.deepEqual(state.progress, {money: 205, question: 1});
  assert.deepEqual(page.errors, []);
});

test('a picture never kept is said to be missing, and a retry brings it back', async () => {
  // Question 2's picture is on neither the device nor in the kept ones.
  await page.evaluate(async () => {
    const cache = await caches.open('picquiz-pictures');
    for (const request of await cache.keys()) {
      if (/country_|shadow_(?!apple)/.test(request.url)) await cache.delete(request);
    }
    for (const name of FS.readdir('/resources/questions/images')) {
      if (name !== '.' && name !== '..' && !/apple/.test(name)) FS.unlink('/resources/questions/images/' + name);
    }
  });
  const question = (await dump(page)).progress.question;
  await tap(page, 'playButton');
  await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 15000});
  const notice = await page.$eval('#message', (m) => m.textContent);
  assert.match(notice, /picture is not on this device/);
  assert.equal((await dump(page)).progress.question, question, 'the progress stays');
  await screenshot(page, 'web-offline-missing');

  await page.setOfflineMode(false);
  await page.click('#message button');
  await page.waitForFunction(() => document.getElementById('message').hidden, {timeout: 20000});
  const state = await until(page, (s) => s.scene === 'GameScreenTheme' && s.question?.number === question + 1 &&
                                     s.pool.length === 20, 'the question with its picture');
  assert.equal(state.progress.question, question);
  assert.deepEqual(page.errors, []);
});

test('a picture missing after Next is said so on the frame that would show it, not over the answer before', async () => {
  // On question 2 with its picture; every other picture gone from the device and the kept ones,
  // and none to be had from the server.
  const current = (await dump(page)).question.name;
  await page.evaluate(async (keep) => {
    const cache = await caches.open('picquiz-pictures');
    for (const request of await cache.keys()) {
      if (!request.url.includes('/' + keep)) await cache.delete(request);
    }
    for (const name of FS.readdir('/resources/questions/images')) {
      if (name !== '.' && name !== '..' && !name.startsWith(keep)) FS.unlink('/resources/questions/images/' + name);
    }
    const url = Module.pqFileUrl;
    Module.pqFileUrl = (path) => (path.startsWith('questions/') ? 'gone/' + path : url(path));
  }, current);
  const number = (await dump(page)).question.number;
  await typeAnswer(page);
  await until(page, (s) => s.result?.kind === 'right' && s.result.tokensInFlight === 0, 'the right answer', 15000);
  // The next question's picture was asked for when this one was answered, and did not come.
  await page.waitForFunction(() => Module.pqFailed && Module.pqFailed.size > 0, {timeout: 10000});
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await page.$eval('#message', (m) => m.hidden), true, 'no notice over the answered question');
  // Each animation frame: did the page show the next question with no notice over it?
  await page.evaluate((next) => {
    window.emptyFrames = 0;
    const tick = () => {
      const s = window.picquiz.dump();
      if (s.question?.number === next && !s.result && document.getElementById('message').hidden) ++window.emptyFrames;
      window.watching = requestAnimationFrame(tick);
    };
    tick();
  }, number + 1);
  const money = (await dump(page)).progress.money;
  await tap(page, 'nextButton');
  await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 15000});
  await new Promise((r) => setTimeout(r, 300));
  const empty = await page.evaluate(() => { cancelAnimationFrame(window.watching); return window.emptyFrames; });
  assert.equal(empty, 0, 'frames of the next question without its picture and without the notice');
  assert.match(await page.$eval('#message', (m) => m.textContent), /picture is not on this device/);
  assert.deepEqual((await dump(page)).progress, {money, question: number});
  assert.deepEqual(page.errors, []);
});
