// What the phone page's browser test stands on: a static server for build-web/site on the
// loopback address, Debian's Chromium driven by playwright-core in a phone's context, and a few
// helpers that talk to the game through the page's console hook (?test).
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
export const site = join(root, 'build-web', 'site');
const require = createRequire(join(root, 'tools', 'web', 'package.json'));
const { chromium } = require('playwright-core');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

export async function serve() {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(site, path.endsWith('/') ? path + 'index.html' : path));
    try {
      if (!file.startsWith(site) || !(await stat(file)).isFile()) throw new Error('not found');
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(await readFile(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (tools/build-web.sh installs it)');
}

export async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  // A phone held sideways: 844 x 390 CSS pixels at three device pixels each, touch only.
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  return { browser, context };
}

// The game's console through the page: one command, its output.
export async function run(page, command) {
  return page.evaluate((line) => globalThis.darkhouse.console(line), command);
}

export async function waitForGame(page) {
  await page.waitForFunction(() => globalThis.darkhouse !== undefined, null, { timeout: 60000 });
}

// Steps of real time: the browser drives the frames, so a test waits for them to pass.
export async function frames(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    let left = n;
    const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), count);
}

// Polls a console command until its output passes the check (the game runs on its own clock).
export async function until(page, command, check, what, timeoutMs = 20000) {
  const start = Date.now();
  let last = '';
  while (Date.now() - start < timeoutMs) {
    last = await run(page, command);
    if (check(last)) return last;
    await frames(page, 2);
  }
  throw new Error(`${what}: "${command}" still says ${JSON.stringify(last)}`);
}

export function numbers(text) {
  return (text.match(/-?\d+(\.\d+)?/g) || []).map(Number);
}

// The centre of a UI element in the page's CSS pixels (the console gives drawable pixels with the
// origin at the lower-left corner).
export async function centreOf(page, path) {
  const line = await run(page, `rect ${path}`);
  if (!line.includes('rect=')) throw new Error(`no rectangle for ${path}: ${line}`);
  const [minX, minY, maxX, maxY] = numbers(line.slice(line.indexOf('rect=')));
  const { scale, height } = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { scale: c.width / c.clientWidth, height: c.height };
  });
  return { x: (minX + maxX) / 2 / scale, y: (height - (minY + maxY) / 2) / scale };
}

// Several fingers at once through the browser's own touch input (Playwright's touchscreen has one).
export async function touch(page, cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

export async function tap(page, cdp, at) {
  await touch(page, cdp, 'touchStart', [{ ...at, id: 1 }]);
  await frames(page, 3);
  await touch(page, cdp, 'touchEnd', []);
  await frames(page, 3);
}
