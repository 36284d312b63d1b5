// Sound in the browser: nothing plays before the player's first tap (browsers require one); the
// music then streams from the server, and the settings' music switch stops and restarts it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browser, open, page, servedInBrowser, server, tap, until} from './support.mjs';

servedInBrowser({phone: true});

// The voices of the WebAudio side and the music's media element.
function sound() {
  return page.evaluate(() => {
    const audio = Module.pqAudio;
    const music = [...audio.clips.values()].find((c) => c.url);
    return {
      loops: [...audio.voices.values()].filter((v) => v.loop).map((v) => ({waiting: v.waitingForTap})),
      music: music && music.element ? {paused: music.element.paused, time: music.element.currentTime} : null,
      decoded: [...audio.clips.values()].filter((c) => c.buffer).length,
    };
  });
}

async function eventually(test, what) {
  const end = Date.now() + 10000;
  for (;;) {
    const state = await sound();
    if (test(state)) return state;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(state)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test('the music waits for the first tap, streams, and follows the switch', async () => {
  await open(page, server.url);
  await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the menu');
  let state = await sound();
  assert.deepEqual(state.loops, [{waiting: true}], 'the menu\'s music waits for a tap');
  assert.equal(state.music, null, 'nothing streams before the tap');
  assert.ok(state.decoded >= 5, 'the sounds are decoded');

  await tap(page, 'settingsButton');
  const playing = await eventually((s) => s.music && !s.music.paused && s.music.time > 0.2, 'the music');
  assert.deepEqual(playing.loops, [{waiting: false}]);

  await until(page, (s) => s.dialogs.includes('SettingsDialog'), 'the settings');
  await tap(page, 'musicButton');
  state = await eventually((s) => s.music.paused, 'the music stopped');
  assert.deepEqual(state.loops, []);
  await tap(page, 'musicButton');
  await eventually((s) => !s.music.paused && s.loops.length === 1, 'the music again');
  assert.deepEqual(page.errors, []);
});
