// A browser the game cannot run in gets a clear message, not a blank page.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browser, phonePage, screenshot, servedInBrowser, server} from './support.mjs';

servedInBrowser();

async function messageWith(setUp) {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(setUp);
  await page.goto(server.url);
  await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 15000});
  return page;
}

test('without WebAssembly the page says so', async () => {
  const page = await messageWith(() => { delete window.WebAssembly; });
  assert.match(await page.$eval('#message', (m) => m.textContent), /needs WebAssembly/);
  assert.equal(await page.evaluate(() => typeof window.picquiz), 'undefined');
  await page.close();
});

test('with the storage turned off the page says so', async () => {
  const page = await messageWith(() => {
    Storage.prototype.setItem = () => { throw new DOMException('denied', 'SecurityError'); };
  });
  assert.match(await page.$eval('#message', (m) => m.textContent), /storage, which is turned off/);
  await screenshot(page, 'web-no-storage');
  await page.close();
});
