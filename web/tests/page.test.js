// The game's page in headless Chromium: the options form the game fills, the choices the
// browser keeps, and the game started from it. Run by scripts/web-test.sh after ./web.sh
// --build-only; the page is served here from build-web/game/page.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {readPng} from './png.js';

const pageFolder = path.resolve(fileURLToPath(import.meta.url), '../../../build-web/game/page');
// Software WebGL and a cold WebAssembly compile are slow: conditions are awaited this long.
const patience = 300_000;
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};

let server;
let browser;
let address;

before(async () => {
  server = http.createServer((request, response) => {
    const file = path.join(pageFolder, new URL(request.url, 'http://page').pathname.replace(/\/$/, '/index.html'));
    if (!file.startsWith(pageFolder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.QEL_CHROMIUM || '/usr/bin/chromium',
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page (its own local storage) that records every error the page logs or throws.
async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  // WebGL reports a refused call as a warning: for the game it is an error all the same.
  page.on('console', (message) => (message.type() === 'error' || /WebGL|GL_INVALID/.test(message.text())) &&
                                  page.errors.push(message.text()));
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(address);
  await page.locator('#control-1').waitFor({timeout: patience});
  return page;
}

const checkbox = (page, text) => page.locator('#options label', {hasText: text}).locator('input');

test('the options form shows the dialog\'s controls, filled and kept consistent by the game', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  for (const caption of ['Options', 'Renderer', 'Resolutions', 'Vertex Lighting', 'Pixel Lighting', 'Specular',
                         'Glow', 'Buttons', 'Jump', 'Left', 'Up', 'Down', 'Right', 'Sound', 'Drivers', 'Exit', 'Play'])
    assert.ok(await page.locator('#options', {hasText: caption}).count(), caption);
  assert.ok(await page.locator('#control-1001 option').count() > 0, 'resolutions');
  const keys = await page.locator('#control-1006 option').allTextContents();
  assert.ok(keys.length > 10, 'jump keys');

  // Vertex lighting takes Specular and Glow away; pixel lighting gives them back.
  await checkbox(page, 'Vertex Lighting').check();
  await page.waitForFunction(() => document.querySelector('label input[name="control-1004"]')?.disabled,
                             null, {timeout: patience});
  assert.ok(await checkbox(page, 'Glow').isDisabled());
  await checkbox(page, 'Pixel Lighting').check();
  await page.waitForFunction(() => !document.querySelector('label input[name="control-1004"]').disabled, null,
                             {timeout: patience});
  assert.ok(await checkbox(page, 'Glow').isEnabled());

  await page.locator('#control-2').click();
  await page.locator('#status', {hasText: 'The game has ended'}).waitFor({timeout: patience});
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the choices of Play are kept by the browser and offered on the next visit', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  const keys = await page.locator('#control-1006 option').allTextContents();
  const chosen = keys[keys.length - 1];
  await page.locator('#control-1006').selectOption({label: chosen});
  await page.locator('#control-1').click();
  await page.waitForFunction(() => localStorage.getItem('qelgame/options.ini') !== null, null, {timeout: patience});
  await page.close();

  const again = await openPage(context);
  const offered = await again.locator('#control-1006').evaluate((list) => list.options[list.selectedIndex].text);
  assert.equal(offered, chosen);
  await context.close();
});

// The canvas as the page shows it, and how many of its pixels differ from another picture's
// by more than `tolerance` in some channel.
async function canvasPicture(page) {
  return readPng(await page.locator('#canvas').screenshot());
}

function differingPixels(a, b, tolerance) {
  let count = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    if ([0, 1, 2].some((c) => Math.abs(a.rgba[i + c] - b.rgba[i + c]) > tolerance))
      ++count;
  return count;
}

function distinctColours(picture) {
  const colours = new Set();
  for (let i = 0; i < picture.rgba.length; i += 4)
    colours.add(picture.rgba.readUInt32BE(i));
  return colours.size;
}

// Waits until the canvas shows a picture that passes `shows`, failing at once on an error
// report.
async function awaitPicture(page, shows, what) {
  const deadline = Date.now() + patience;
  while (Date.now() < deadline) {
    if (await page.locator('#console').isVisible())
      assert.fail(`error report instead of ${what}: ${await page.locator('#console-text').textContent()}`);
    const picture = await canvasPicture(page);
    if (shows(picture))
      return picture;
    await page.waitForTimeout(1000);
  }
  assert.fail(`no ${what} within ${patience / 1000} s`);
}

test('Play starts the game: the title menu is drawn, Return draws level 1, and nothing logs an error', async () => {
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  const page = await openPage(context);
  await page.locator('#control-1').click();
  // A picture of many colours: the menu over its background, not a cleared screen.
  const menu = await awaitPicture(page, (picture) => distinctColours(picture) > 64, 'title menu');
  await page.locator('#canvas').press('Enter');
  await awaitPicture(page, (picture) => distinctColours(picture) > 64 && differingPixels(picture, menu, 16) > picture.width * picture.height / 4,
                     'level 1');
  assert.deepEqual(page.errors, []);
  await context.close();
});
