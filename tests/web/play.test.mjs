// The game in a phone's browser: the page loads and draws, the first questions are played by
// touch and pay, the progress survives a reload, and the settings switch to Russian.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browser, dump, open, page, screenshot, servedInBrowser, server, tap, typeAnswer, until} from './support.mjs';

servedInBrowser({phone: true});

test('the page draws the main menu and throws nothing', async () => {
  await open(page, server.url);
  const state = await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the main menu, with its banner');
  assert.equal(state.progress.question, 0);
  await screenshot(page, 'web-menu');
  assert.deepEqual(page.errors, []);
});

test('a menu that stands still draws no frame', async () => {
  await new Promise((r) => setTimeout(r, 1200));  // the banner's and the buttons' first moves
  const shown = await page.evaluate(() => window.picquiz.framesShown());
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(await page.evaluate(() => window.picquiz.framesShown()), shown);
});

test('three questions played by touch pay their coins', async () => {
  await tap(page, 'playButton');
  let state = await until(page, (s) => s.scene === 'GameScreenTheme' && s.question && s.pool.length === 20 &&
                                      s.ad.banner, 'the first question, with its banner');
  assert.equal(state.money, 200, 'the starting coins');
  await screenshot(page, 'web-question');
  let coins = 200;
  for (let question = 1; question <= 3; ++question) {
    state = await until(page, (s) => s.question && s.question.number === question && !s.result,
                        `question ${question}`);
    const reward = state.slots.filter((s) => s.shown).length;
    await typeAnswer(page);
    state = await until(page, (s) => s.result && s.result.kind === 'right' && s.result.tokensInFlight === 0,
                        `the right answer to question ${question}`, 15000);
    coins += reward;
    assert.equal(state.progress.money, coins, `the coins after question ${question}`);
    assert.equal(state.progress.question, question);
    if (question === 1) {
      assert.equal(coins, 205);
      await screenshot(page, 'web-right');
    }
    await tap(page, 'nextButton');
  }
  assert.deepEqual(page.errors, []);
});

test('the progress survives a reload', async () => {
  const before = await dump(page);
  await open(page, page.url());
  const state = await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the menu again, with its banner');
  assert.deepEqual(state.progress, before.progress);
  assert.equal(state.progress.question, 3);
  assert.deepEqual(page.errors, []);
});

test('the settings switch the whole screen to Russian', async () => {
  await tap(page, 'settingsButton');
  await until(page, (s) => s.dialogs.includes('SettingsDialog'), 'the settings dialog');
  await screenshot(page, 'web-settings');
  await tap(page, 'languageButton');
  const state = await until(page, (s) => s.locale === 'ru', 'Russian');
  assert.ok(state.objects.some((o) => /[А-Яа-я]/.test(o.text || '')), 'a Russian text on screen');
  await screenshot(page, 'web-settings-ru');
  assert.deepEqual(page.errors, []);
});

test("Escape and the browser's back close the dialog on top, as the back key does", async () => {
  let state = await dump(page);
  if (!state.dialogs.includes('SettingsDialog')) {
    await tap(page, 'settingsButton');
    await until(page, (s) => s.dialogs.includes('SettingsDialog'), 'the settings');
  }
  await page.keyboard.press('Escape');
  state = await until(page, (s) => !s.dialogs.includes('SettingsDialog'), 'the settings closed by Escape');
  assert.equal(state.scene, 'MainMenu');
  await tap(page, 'settingsButton');
  await until(page, (s) => s.dialogs.includes('SettingsDialog'), 'the settings again');
  await page.evaluate(() => history.back());  // a phone's back gesture
  state = await until(page, (s) => !s.dialogs.includes('SettingsDialog'), 'the settings closed by back');
  assert.equal(state.scene, 'MainMenu', 'the page stays');
  assert.deepEqual(page.errors, []);
});
