// One game per browser: a second tab on the same storage is told the game is open elsewhere and
// starts nothing; taking over stops the first, so only one tab writes at a time.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browser, open, phonePage, screenshot, servedInBrowser, server, tap, until} from './support.mjs';

servedInBrowser();

const notice = (page) => page.$eval('#message', (m) => (m.hidden ? null : m.textContent));

test('a second tab is told the game is open elsewhere, and taking over stops the first', async () => {
  const first = await phonePage(browser);
  await open(first, server.url);
  await until(first, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the menu in the first tab');

  const second = await phonePage(browser);
  await second.goto(server.url);
  await second.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 15000});
  assert.match(await notice(second), /already open in another tab/);
  assert.equal(await second.evaluate(() => typeof window.picquiz), 'undefined', 'the second starts nothing');
  await screenshot(second, 'web-second-tab');

  // The first plays on.
  await first.bringToFront();
  await tap(first, 'settingsButton');
  await until(first, (s) => s.dialogs.includes('SettingsDialog'), 'the settings in the first tab');

  await second.bringToFront();
  await second.click('#message button');
  await first.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 15000});
  assert.match(await notice(first), /now open in another tab/);
  await second.waitForFunction(() => window.picquiz && window.picquiz.framesShown() > 0, {timeout: 30000});
  await until(second, (s) => s.scene === 'MainMenu', 'the menu in the second tab');

  // The first draws and writes nothing more: its frames stop, and a tap there changes nothing.
  const shown = await first.evaluate(() => window.picquiz.framesShown());
  const stored = await first.evaluate(() => localStorage.getItem('picquiz.prefs'));
  await first.evaluate(() => window.picquiz.dump());  // still answers, read only
  await first.bringToFront();
  await first.touchscreen.tap(195, 120);  // on the notice, away from its button
  await new Promise((r) => setTimeout(r, 800));
  assert.equal(await first.evaluate(() => window.picquiz.framesShown()), shown);
  assert.equal(await first.evaluate(() => localStorage.getItem('picquiz.prefs')), stored);
  assert.deepEqual([...first.errors, ...second.errors], []);
});
