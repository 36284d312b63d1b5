// What the web suite's tests share: the built site served from 127.0.0.1 by Python's
// http.server, Debian's Chromium at a phone's size through puppeteer-core (which downloads no
// browser), and the game's own state read through window.picquiz.dump().
import {spawn} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.PICQUIZ_WEB_SITE || path.join(root, 'build/web/site');
export const shots = process.env.PICQUIZ_WEB_SCREENSHOTS || path.join(root, 'build/web/screenshots');
export const chromium = process.env.PICQUIZ_CHROMIUM || '/usr/bin/chromium';
export const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// Serves `folder` on a free port of 127.0.0.1 (web/serve.py); with `cloud` ({dir, user,
// password}) it starts a redis-server and a webdis of its own behind /cloud/ and stops them
// with itself. Resolves to {url, stop, cloud} (cloud: ports, process ids, the desktop's URL).
export function serve(folder = site, cloud = null) {
  return new Promise((resolve, reject) => {
    const args = [path.join(root, 'web/serve.py'), folder];
    if (cloud) args.push('--start-cloud', cloud.dir, '--cloud-user', cloud.user, '--cloud-password', cloud.password);
    const server = spawn('python3', ['-u', ...args], {stdio: ['ignore', 'pipe', 'pipe']});
    let said = '';
    let errors = '';
    const listen = (chunk) => {
      said += chunk;
      const port = /127\.0\.0\.1:(\d+)\/ {2}/.exec(said);
      if (port) {
        const described = /^(\{.*\})$/m.exec(said);
        resolve({url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill(),
                 cloud: described ? JSON.parse(described[1]) : null});
      }
    };
    server.stdout.on('data', listen);
    server.stderr.on('data', (chunk) => { errors += chunk; });
    server.on('exit', (code) => reject(new Error(`serve.py ended (${code}): ${said}${errors}`)));
  });
}

// Chromium headless with a profile of its own (so storage starts empty); --no-sandbox only
// where the sandbox cannot run, as root.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'picquiz-chromium-'));
  const args = ['--mute-audio', '--autoplay-policy=no-user-gesture-required'];
  if (!process.env.PICQUIZ_CHROMIUM_GPU) args.push('--disable-gpu');
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, userDataDir: profile});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A phone-sized page that records what it throws and logs.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.errors = [];
  page.logs = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => page.logs.push(`${message.type()}: ${message.text()}`));
  return page;
}

// The site served, Chromium started (and, with `phone`, one phone page) before the file's tests
// and stopped after them. Each test file runs in a process of its own, so these bindings are the
// file's.
export let server;
export let browser;
export let page;
export function servedInBrowser({phone: withPhonePage = false} = {}) {
  before(async () => {
    server = await serve();
    browser = await launch();
    if (withPhonePage) page = await phonePage(browser);
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });
}

// Loads the page and waits for the game's first frame on the canvas.
export async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.picquiz && window.picquiz.framesShown() > 0, {timeout: 30000});
}

export function dump(page) {
  return page.evaluate(() => window.picquiz.dump());
}

// Polls the dump until `test` holds; fails with the last dump after `timeout` ms.
export async function until(page, test, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let state;
  for (;;) {
    state = await dump(page);
    if (test(state)) {
      return state;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state).slice(0, 2000)}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The middle of a dump rect ([x, y, w, h] in the 540x960 frame) as page coordinates.
export function pageAt(page, rect) {
  return page.evaluate((r) => window.picquiz.toPage(r[0] + r[2] / 2, r[1] + r[3] / 2), rect);
}

export async function touch(page, rect) {
  const at = await pageAt(page, rect);
  await page.touchscreen.tap(at.x, at.y);
}

// The rect of the only active object so named, or of the K-th (NAME#K).
export function rectOf(state, query) {
  const [name, k] = query.split('#');
  const found = state.objects.filter((o) => o.name === name && o.rect);
  if (found.length === 0 || (k === undefined && found.length > 1)) {
    throw new Error(`${found.length} objects named ${name}`);
  }
  return found[Number(k || 0)].rect;
}

export async function tap(page, query) {
  await touch(page, rectOf(await dump(page), query));
}

export async function screenshot(page, name) {
  mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, `${name}.png`)});
}

// Types the question's answer by touch: for each letter the first free tile that carries it,
// at the tile's place in the pool (from the dump before the first tap), each flight awaited.
export async function typeAnswer(page) {
  const start = await dump(page);
  const tiles = start.objects.filter((o) => o.name === 'randomLetter').map((o) => o.rect);
  const letters = start.slots.filter((s) => s.shown && !s.letter).map((s) => s.required);
  for (const letter of letters) {
    const state = await dump(page);
    const index = state.pool.findIndex((t) => t.letter === letter && !t.bound && !t.blocked);
    if (index < 0) {
      throw new Error(`no free tile carries ${letter}`);
    }
    const placed = state.slots.filter((s) => s.letter).length;
    await touch(page, tiles[index]);
    await until(page, (s) => s.result || s.slots.filter((x) => x.letter).length > placed,
                `the letter ${letter} in its slot`);
  }
}
