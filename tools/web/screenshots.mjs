// Pictures of the phone page for the docs (docs/screenshots/phone-*.png): the menu, floor 1 with
// the on-screen controls (a finger on the joystick), and the clock riddle's panel, in the browser
// test's phone (844 x 390 at device scale 3). Needs tools/build-web.sh and Chromium.
// Run: node tools/web/screenshots.mjs
import { fileURLToPath } from 'node:url';
import * as h from '../../tests/web/harness.mjs';

const out = fileURLToPath(new URL('../../docs/screenshots/', import.meta.url));
const { server, url } = await h.serve();
const { browser, context } = await h.launch();
try {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(`${url}?test&nosw`);
  await h.waitForGame(page);
  await h.frames(page, 20);
  await page.screenshot({ path: `${out}phone-menu.png` });

  await h.tap(page, cdp, await h.centreOf(page, 'Canvas/Menu/NewGameButton'));
  await h.frames(page, 5);
  await h.tap(page, cdp, await h.centreOf(page, 'Canvas/GameDifficulty/NormalButton'));
  await h.until(page, 'scene', (s) => /^scene 1 /.test(s), 'floor 1');
  const stick = await h.centreOf(page, 'Canvas/Controls/Joystick');
  await h.touch(page, cdp, 'touchStart', [{ ...stick, id: 1 }]);
  await h.touch(page, cdp, 'touchMove', [{ x: stick.x + 10, y: stick.y - 30, id: 1 }]);
  await h.frames(page, 8);
  await page.screenshot({ path: `${out}phone-floor1.png` });
  await h.touch(page, cdp, 'touchEnd', []);

  // The clock riddle's fixture, held so that the console walks up to the clock and opens it.
  await page.goto(`${url}?test&nosw&hold&scene=dev/riddle_clock.json`);
  await h.waitForGame(page);
  for (const line of ['frames 2', 'joystick 0 1', 'seconds 0.6', 'joystick 0 0', 'frames 2',
                      'press Canvas/Buttons/ClockButton', 'frames 5'])
    await h.run(page, line);
  await h.frames(page, 5);
  await page.screenshot({ path: `${out}phone-riddle-clock.png` });
} finally {
  await browser.close();
  server.close();
}
