// The browser game in headless Chromium on a phone-sized touch screen: the page loads and draws,
// a finger held on the steering pad starts level 1 and drives, a reload finds the progress kept
// (the daily reward is not paid twice), and the console has no errors. Prints the wasm's size and
// the time to the first frame.
//   node browser_test.mjs WEB_DIR NODE_DIR   (NODE_DIR/node_modules has puppeteer-core; exit 77: skipped)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const webDir = path.resolve(process.argv[2]);
const nodeDir = process.argv[3];
const chromium = process.env.TAPDRIVE_CHROMIUM || '/usr/bin/chromium';
const skip = (why) => { console.log(`browser test skipped: ${why}`); process.exit(77); };
if (!fs.existsSync(path.join(webDir, 'tapdrive.js'))) skip(`no browser build in ${webDir} (run scripts/web.sh --build)`);
if (!fs.existsSync(chromium)) skip(`no Chromium at ${chromium} (scripts/web.sh installs it)`);
let puppeteer;
try {
  puppeteer = createRequire(path.join(nodeDir, 'package.json'))('puppeteer-core');
} catch {
  skip('puppeteer-core is not installed (scripts/web.sh --setup installs it)');
}

const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

// The page's files, served on a free loopback port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
  const file = path.join(webDir, path.normalize(name));
  if (!file.startsWith(webDir + path.sep)) { response.writeHead(403).end(); return; }
  fs.readFile(file, (error, body) => {
    if (error) { response.writeHead(404).end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
  });
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const url = `http://127.0.0.1:${server.address().port}/`;

const wasm = fs.readFileSync(path.join(webDir, 'tapdrive.wasm'));
const wasmMb = wasm.length / 1e6, gzipMb = zlib.gzipSync(wasm).length / 1e6;
console.log(`wasm: ${wasmMb.toFixed(2)} MB (${gzipMb.toFixed(2)} MB gzipped)`);
check(wasmMb < 5 && gzipMb < 2, 'the wasm is under 5 MB, 2 MB gzipped');

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapdrive-browser-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: 'new', userDataDir: profile,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
});
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  let lines = [];
  const errors = [];
  // The game's connectivity probe reaches for the internet, which this machine may not have: the
  // browser's own line about that address failing is no fault of the page.
  const offlineProbe = (m) => /^Failed to load resource: net::/.test(m.text()) && !(m.location().url || '').startsWith(url);
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error' && !offlineProbe(m)) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  if (process.env.TAPDRIVE_BROWSER_VERBOSE) page.on("console", (m) => console.log(`  [${m.type()}] ${m.text()}`));
  // Whether a console line matching `pattern` comes within `ms`.
  const logged = async (pattern, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (lines.some((l) => pattern.test(l))) return true;
    return lines.some((l) => pattern.test(l));
  };

  // First load: a fresh player.
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.tapdriveFirstFrameMs, { timeout: 60000 });
  const firstFrameMs = await page.evaluate(() => Module.tapdriveFirstFrameMs);
  console.log(`first frame: ${(firstFrameMs / 1000).toFixed(2)} s after the page started loading`);
  check(await logged(/loaded scene \d+ \(Level\)/, 30000), 'level 1 is loaded');
  check(await logged(/daily reward of \d+ paid/, 5000), 'a fresh player is paid the daily reward');
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === 780 && canvas[1] === 1688, `the canvas fills the screen at its pixel ratio (${canvas.join(' x ')})`);

  // A finger held on the steering pad (bottom middle), dragged a little to steer.
  const touch = await page.target().createCDPSession();
  const at = (x, y) => ({ touchPoints: [{ x, y, id: 1 }] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', ...at(195, 725) });
  for (let i = 0; i < 30; ++i) {
    await sleep(100);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', ...at(195 + 10 * Math.sin(i / 5), 725) });
  }
  check(await logged(/game state: \w+ -> Running/, 5000), 'holding the pad starts the level');
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(500);
  await page.screenshot({ path: path.join(webDir, '..', 'browser_level.png') });

  // Reload: the progress was kept in IndexedDB.
  const firstErrors = errors.splice(0);
  lines = [];
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.tapdriveFirstFrameMs, { timeout: 60000 });
  check(await logged(/loaded scene \d+ \(Level\)/, 30000), 'the reloaded page loads the level');
  check(!(await logged(/daily reward of \d+ paid/, 3000)), 'after a reload the daily reward is not paid again');
  const allErrors = firstErrors.concat(errors);
  check(allErrors.length === 0, `no errors in the console${allErrors.length ? ': ' + allErrors.join(' | ') : ''}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
