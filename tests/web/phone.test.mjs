// The phone page in a headless browser (build-web/site from tools/build-web.sh): it loads and
// draws the menu, a tap starts a new game on floor 1, one finger on the joystick walks while a
// second finger turns the view, a save survives a reload and Continue lands where it was made,
// the page going to the background pauses, the navigation plays the chase as the desktop does, a
// browser that refuses storage still plays, and the installed page starts with no network.
// Run: node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import * as h from './harness.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
let server, url, browser, context;

before(async () => {
  assert.ok(existsSync(`${h.site}/index.html`), 'build-web/site is missing: run tools/build-web.sh');
  ({ server, url } = await h.serve());
  ({ browser, context } = await h.launch());
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Share of canvas pixels brighter than the menu's backdrop: text and buttons.
async function litShare(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    let lit = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] > 150) lit++;
    return lit / (px.length / 4);
  });
}

const position = async (page) => h.numbers((await h.run(page, 'pos Player')).split('position=')[1]);
const rotation = async (page) => h.numbers((await h.run(page, 'rot Player/Camera')).split('rotation=')[1]);
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

test('the phone page plays, saves and pauses', async (t) => {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);

  await t.test('loads and draws the menu', async () => {
    const start = Date.now();
    await page.goto(`${url}?test`);
    await h.waitForGame(page);
    await page.waitForFunction(() => document.getElementById('canvas').width > 0);
    let share = 0;
    while (share < 0.002 && Date.now() - start < 30000) {
      await h.frames(page, 2);
      share = await litShare(page);
    }
    t.diagnostic(`first drawn menu after ${Date.now() - start} ms`);
    assert.ok(share >= 0.002, `the menu is blank (lit share ${share})`);
    assert.match(await h.run(page, 'scene'), /^scene 0 /);
    // The canvas is drawn at the device's pixel ratio.
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(size, [2532, 1170]);
  });

  await t.test('a tap on New game and the difficulty reaches floor 1', async () => {
    await h.tap(page, cdp, await h.centreOf(page, 'Canvas/Menu/NewGameButton'));
    await h.until(page, 'active Canvas/GameDifficulty', (s) => s.includes('active=true'), 'the difficulty choice');
    await h.tap(page, cdp, await h.centreOf(page, 'Canvas/GameDifficulty/NormalButton'));
    await h.until(page, 'scene', (s) => /^scene 1 /.test(s), 'floor 1');
    await h.frames(page, 5);
    assert.doesNotMatch(await h.run(page, 'log'), /^error:/m);
    // A full-screen advertisement may greet the floor, as it would a player, and takes every touch
    // until it is closed: wait for its close control and close it.
    if (/screen=interstitial/.test(await h.run(page, 'ad status'))) {
      await h.until(page, 'ad status', (s) => s.includes('interstitial(closable)'), 'a closable advertisement');
      await h.run(page, 'ad interstitial close');
    }
  });

  let saved;
  await t.test('a finger on the joystick walks while a second finger turns the view', async () => {
    const stick = await h.centreOf(page, 'Canvas/Controls/Joystick');
    const look = await h.centreOf(page, 'Canvas/LookArea');
    const from = await position(page);
    const facing = await rotation(page);
    await h.touch(page, cdp, 'touchStart', [{ ...stick, id: 1 }]);
    await h.frames(page, 2);
    await h.touch(page, cdp, 'touchMove', [{ x: stick.x, y: stick.y - 40, id: 1 }]);
    // The game runs on the browser's clock: poll until the player has gone a few steps.
    let walked = from;
    for (let i = 0; i < 60 && distance(from, walked) <= 0.2; ++i) {
      await h.frames(page, 5);
      walked = await position(page);
    }
    assert.ok(distance(from, walked) > 0.2, `the player did not walk: ${from} -> ${walked}`);

    // The second finger drags across the right side while the first still holds the stick.
    const right = { x: look.x + 150, y: look.y };
    await h.touch(page, cdp, 'touchStart', [{ x: stick.x, y: stick.y - 40, id: 1 }, { ...right, id: 2 }]);
    for (let i = 1; i <= 10; ++i) {
      await h.touch(page, cdp, 'touchMove', [{ x: stick.x, y: stick.y - 40, id: 1 }, { x: right.x - 15 * i, y: right.y, id: 2 }]);
      await h.frames(page, 1);
    }
    const turned = await rotation(page);
    assert.ok(facing.some((v, i) => Math.abs(v - turned[i]) > 0.01), `the view did not turn: ${facing} -> ${turned}`);
    await h.touch(page, cdp, 'touchEnd', []);
    await h.frames(page, 5);
  });

  await t.test('Save, a reload and Continue land on the saved floor at the saved place', async () => {
    // The pause button sits on the look area on the house's floors, on the canvas on the fixtures.
    const pause = (await h.run(page, 'active Canvas/LookArea/PauseButton')).includes('active=')
      ? 'Canvas/LookArea/PauseButton' : 'Canvas/PauseButton';
    await h.tap(page, cdp, await h.centreOf(page, pause));
    await h.until(page, 'active Canvas/Pause/ResumeButton', (s) => s.includes('active=true'), 'the pause menu');
    const flushes = await page.evaluate(() => DarkhousePage.flushes);
    saved = await position(page);
    await h.tap(page, cdp, await h.centreOf(page, 'Canvas/Pause/ResumeButton/SaveButton'));
    // The save is in the browser's storage once the copy after it has finished.
    await page.waitForFunction((n) => DarkhousePage.flushes > n, flushes, { timeout: 10000 });

    await page.reload();
    await h.waitForGame(page);
    await h.until(page, 'active Canvas/Menu/ContinueButton', (s) => s.includes('active=true'), 'the Continue button');
    await h.tap(page, cdp, await h.centreOf(page, 'Canvas/Menu/ContinueButton'));
    await h.until(page, 'scene', (s) => /^scene 1 /.test(s), 'the saved floor');
    await h.frames(page, 5);
    const back = await position(page);
    assert.ok(distance(saved, back) < 0.05, `continued at ${back}, saved at ${saved}`);
  });

  await t.test('the page going to the background pauses the game', async () => {
    assert.match(await h.run(page, 'active Canvas/Pause/ResumeButton'), /active=false/);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await h.until(page, 'active Canvas/Pause/ResumeButton', (s) => s.includes('active=true'), 'the pause');
  });

  await t.test('frame time on floor 1', async () => {
    const ms = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      let last = performance.now();
      const tick = (now) => {
        times.push(now - last);
        last = now;
        if (times.length < 60) requestAnimationFrame(tick);
        else resolve(times.slice(10).reduce((a, b) => a + b, 0) / (times.length - 10));
      };
      requestAnimationFrame(tick);
    }));
    t.diagnostic(`mean frame time on floor 1: ${ms.toFixed(1)} ms (headless, software GL)`);
    assert.ok(ms > 0);
  });

  assert.deepEqual(errors, []);
  await page.close();
});

test('a browser that refuses storage still plays and says so once', async () => {
  const refusing = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await refusing.addInitScript(() => {
    Object.defineProperty(globalThis, 'indexedDB', { configurable: true, get: () => ({ open() { throw new DOMException('refused', 'SecurityError'); } }) });
  });
  const page = await refusing.newPage();
  await page.goto(`${url}?test&nosw`);
  await h.waitForGame(page);
  await h.until(page, 'scene', (s) => /^scene 0 /.test(s), 'the menu');
  const toast = page.locator('#toast');
  assert.match(await toast.textContent(), /progress will not be kept/);
  await refusing.close();
});

test('the chase plays in the browser exactly as on the desktop', async () => {
  const desktop = `${root}/build/bin/darkhouse`;
  assert.ok(existsSync(desktop), 'the desktop build (build/bin/darkhouse) is needed to compare with');
  const script = `${root}/scenes/dev/chase.txt`;
  const expected = execFileSync(desktop, ['--headless', '--scene-file', `${root}/scenes/dev/chase.json`, '--script', script])
    .toString().trim().split('\n');
  const page = await context.newPage();
  // hold: only the console steps the game, one fixed frame at a time, as the desktop run does.
  await page.goto(`${url}?test&nosw&hold&scene=dev/chase.json`);
  await h.waitForGame(page);
  const lines = [];
  for (const line of readFileSync(script, 'utf8').split('\n')) {
    const out = await h.run(page, line);
    lines.push(...out.split('\n').filter((l) => l.length > 0));
  }
  assert.deepEqual(lines, expected);
  await page.close();
});

test('once loaded, the page starts again with no network', async () => {
  const offline = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await offline.newPage();
  await page.goto(`${url}?test`);
  await h.waitForGame(page);
  // The service worker has cached every file of the build once it is active.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'fullscreen');
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
  await offline.setOffline(true);
  await page.reload();
  await h.waitForGame(page);
  await h.until(page, 'scene', (s) => /^scene 0 /.test(s), 'the menu, offline');
  await offline.close();
});
