// The UI art comes at the density of the screen: a page loads the one art package its screen
// needs (the least dense at least as dense as its largest upright 9:16 frame) and no other, and
// the game draws from it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browser, open, servedInBrowser, server, until} from './support.mjs';

servedInBrowser();

for (const [screen, viewport, art] of [
  ['a phone at 3x', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}, 'art-3x'],
  ['a phone at 2x', {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true}, 'art-2x'],
  ['a small window at 1x', {width: 540, height: 960, deviceScaleFactor: 1}, 'art-1x'],
]) {
  test(`${screen} loads ${art} alone and draws from it`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(viewport);
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      const fetched = [];
      page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
      await open(page, server.url);
      await until(page, (s) => s.scene === 'MainMenu' && s.ad.banner, 'the main menu');
      assert.deepEqual(fetched.filter((p) => /^\/art-/.test(p)).sort(), [`/${art}.data`, `/${art}.js`]);
      const set = art === 'art-1x' ? 'ui' : `ui@${art.slice(4)}`;
      const drawn = await page.evaluate(() => window.picquiz.pictureFiles());
      assert.ok(drawn.some((f) => f.startsWith(`/resources/${set}/`)), `pictures drawn from ${set}: ${drawn}`);
      assert.deepEqual(drawn.filter((f) => /^\/resources\/ui/.test(f) && !f.startsWith(`/resources/${set}/`)), []);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
