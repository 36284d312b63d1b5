// Cloud save in the browser through webdis, with a real redis-server and webdis on loopback:
// the desktop game and the browser share one save both ways; webdis slow or down fails the load
// within its deadline and keeps the local progress; an edited save is refused; and webdis's ACL
// refuses every other command and key.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {dump, launch, open, phonePage, root, screenshot, serve, tap, typeAnswer, until} from './support.mjs';

const desktop = process.env.PICQUIZ_DESKTOP_GAME || path.join(root, 'build/default/src/picquiz');
const credential = {user: 'group', password: 'the group-s secret'};
let scratch;
let server;
let browser;
let page;
let older;  // the desktop's save at question 1

before(async () => {
  scratch = mkdtempSync(path.join(tmpdir(), 'picquiz-cloud-'));
  server = await serve(undefined, {dir: path.join(scratch, 'cloud'), ...credential});
  browser = await launch();
  page = await phonePage(browser);
  // What the page's cloud form keeps, there before the page starts.
  await page.evaluateOnNewDocument((user, password) => {
    localStorage.setItem('picquiz.player', 'alice');
    localStorage.setItem('picquiz.cloud', JSON.stringify({user, password}));
  }, credential.user, credential.password);
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

// The desktop game, headless, over its own data folder, on the same Redis as alice.
function desktopRun(name, lines) {
  assert.ok(existsSync(desktop), `the desktop game ${desktop} (built by the default preset)`);
  const script = path.join(scratch, `${name}.script`);
  writeFileSync(script, lines.join('\n') + '\n');
  const run = spawnSync(desktop, ['--headless', '--data-dir', path.join(scratch, name), '--player', 'alice',
                                  '--script', script],
                        {env: {...process.env, SDL_VIDEODRIVER: 'dummy', PICQUIZ_CLOUD_URL: server.cloud.desktopUrl},
                         encoding: 'utf8', timeout: 60000});
  assert.equal(run.status, 0, run.stderr);
  const dumps = run.stdout.trim().split('\n').map((line) => JSON.parse(line));
  return dumps[dumps.length - 1];
}

const redis = (...args) => execFileSync('redis-cli', ['-p', String(server.cloud.redis), '--user', 'picquiz', '--pass',
                                                      /picquiz:([^@]+)@/.exec(server.cloud.desktopUrl)[1], '--no-auth-warning',
                                                      ...args], {encoding: 'utf8'}).trim();

async function settingsAction(button) {
  if (!(await dump(page)).dialogs.includes('SettingsDialog')) {
    await tap(page, 'settingsButton');
    await until(page, (s) => s.dialogs.includes('SettingsDialog'), 'the settings');
  }
  await until(page, (s) => !s.toast, 'the last toast gone', 15000);
  const started = Date.now();
  await tap(page, button);
  const state = await until(page, (s) => s.toast, `the toast of ${button}`, 20000);
  return {state, seconds: (Date.now() - started) / 1000};
}

test('a save from the desktop game loads in the browser', async () => {
  const saved = desktopRun('desktop-save', ['frames 2', 'tap playButton', 'frames 30', 'type APPLE', 'wait 2',
                                            'tap resultMenuButton', 'frames 30', 'tap settingsButton', 'frames 10',
                                            'tap saveButton', 'wait 2', 'dump']);
  assert.equal(saved.toast, 'Progress saved to the cloud.');
  assert.deepEqual(saved.progress, {money: 205, question: 1});
  older = redis('GET', 'picquiz:alice:data');

  await open(page, server.url);
  await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the menu');
  assert.deepEqual((await dump(page)).progress, {money: 0, question: 0});
  const {state} = await settingsAction('loadButton');
  assert.equal(state.toast, 'Progress loaded from the cloud.');
  assert.deepEqual(state.progress, {money: 205, question: 1});
  await screenshot(page, 'web-cloud-loaded');
  assert.deepEqual(page.errors, []);
});

test('a save from the browser loads on the desktop', async () => {
  await tap(page, 'closeButton');
  await tap(page, 'playButton');
  await until(page, (s) => s.question?.number === 2 && s.pool.length === 20, 'the second question');
  await typeAnswer(page);
  const answered = await until(page, (s) => s.result?.kind === 'right' && s.result.tokensInFlight === 0, 'right');
  await tap(page, 'resultMenuButton');
  await until(page, (s) => s.scene === 'MainMenu', 'the menu');
  const {state} = await settingsAction('saveButton');
  assert.equal(state.toast, 'Progress saved to the cloud.');

  const loaded = desktopRun('desktop-load', ['frames 2', 'tap settingsButton', 'frames 10', 'tap loadButton',
                                             'wait 2', 'dump']);
  assert.equal(loaded.toast, 'Progress loaded from the cloud.');
  assert.deepEqual(loaded.progress, answered.progress);
});

test('an edited cloud save is refused and changes nothing', async () => {
  const local = (await dump(page)).progress;
  const save = redis('GET', 'picquiz:alice:data');
  redis('SET', 'picquiz:alice:data', save.replace(/("prefName":"money","value":)(\d+)/, '$19999'));
  const {state} = await settingsAction('loadButton');
  assert.notEqual(state.toast, 'Progress loaded from the cloud.');
  assert.ok(page.logs.some((l) => l.includes("not loaded: 'money' fails its hash check")), 'refused for its hash');
  assert.deepEqual((await dump(page)).progress, local);
  redis('SET', 'picquiz:alice:data', save);
});

test('an older cloud save asks before going back, and one too large is refused', async () => {
  const local = (await dump(page)).progress;
  const save = redis('GET', 'picquiz:alice:data');
  redis('SET', 'picquiz:alice:data', older);
  await until(page, (s) => !s.toast, 'the last toast gone', 15000);
  await tap(page, 'loadButton');
  await until(page, (s) => s.dialogs.includes('TwoButtonsDialog'), 'the question before going back');
  await tap(page, 'noButton');
  await until(page, (s) => !s.dialogs.includes('TwoButtonsDialog'), 'the question answered');
  assert.deepEqual((await dump(page)).progress, local, 'kept on no');

  redis('SET', 'picquiz:alice:data', 'x'.repeat(70 * 1024));
  const {state} = await settingsAction('loadButton');
  assert.equal(state.toast, 'The cloud save is too large to be a save of this game. Nothing was loaded.');
  assert.deepEqual(state.progress, local);
  redis('SET', 'picquiz:alice:data', save);
});

test('webdis slow or down fails the load within the deadline and keeps the progress', async () => {
  const local = (await dump(page)).progress;
  process.kill(server.cloud.webdisPid, 'SIGSTOP');  // takes the connection, answers nothing
  try {
    const {state, seconds} = await settingsAction('loadButton');
    assert.equal(state.toast, 'The cloud did not answer in time. Nothing was loaded: please try again.');
    assert.ok(seconds < 12, `answered after ${seconds} s`);
    assert.deepEqual(state.progress, local);
  } finally {
    process.kill(server.cloud.webdisPid, 'SIGCONT');
  }
  process.kill(server.cloud.webdisPid, 'SIGTERM');  // down
  const {state, seconds} = await settingsAction('loadButton');
  assert.notEqual(state.toast, 'Progress loaded from the cloud.');
  assert.ok(seconds < 12, `answered after ${seconds} s`);
  assert.deepEqual(state.progress, local);
});

test("webdis's ACL refuses every other command and key, and a request without the credential", async () => {
  server.stop();
  server = await serve(undefined, {dir: path.join(scratch, 'cloud2'), ...credential});
  await page.goto(server.url);
  const answers = await page.evaluate(async (user, password) => {
    const auth = {Authorization: 'Basic ' + btoa(`${user}:${password}`)};
    const ask = async (command, headers = auth, method = 'GET', body = undefined) => {
      const response = await fetch('cloud/' + command, {method, headers, body});
      return `${response.status} ${await response.text()}`;
    };
    return {
      set: await ask('SET/picquiz:alice:x', auth, 'PUT', 'y'),
      get: await ask('GET/picquiz:alice:x'),
      del: await ask('DEL/picquiz:alice:x'),
      flush: await ask('FLUSHALL'),
      keys: await ask('KEYS/*'),
      other: await ask('GET/other:key'),
      otherSet: await ask('SET/other:key', auth, 'PUT', 'y'),
      anonymous: await ask('GET/picquiz:alice:x', {}),
      wrong: await ask('GET/picquiz:alice:x', {Authorization: 'Basic ' + btoa(`${user}:wrong`)}),
    };
  }, credential.user, credential.password);
  assert.match(answers.set, /^200 .*"OK"/);
  assert.match(answers.get, /^200 .*"y"/);
  for (const refused of ['del', 'flush', 'keys', 'anonymous', 'wrong']) {
    assert.match(answers[refused], /^403/, `${refused}: ${answers[refused]}`);
  }
  assert.match(answers.other, /NOPERM/);
  assert.match(answers.otherSet, /NOPERM/);
});
