// The browser game in headless Chromium on a phone-sized touch screen with a notch:
// - the page loads and draws; the address's options (?level=2&seed=3) are taken, bad ones are
//   refused in the console and the defaults played; the remote switches are fetched from the
//   document served beside the page (a switch of the test's own changes the hub scene);
// - every control is on the screen and inside the safe area, in portrait and in landscape, on
//   the menu and in play; the canvas follows each rotation at the screen's pixel ratio;
// - the sound is suspended until the first touch and runs after it;
// - a finger held on the steering pad starts the level, which goes on after the finger lifts;
// - a reload finds the progress kept (the daily reward is not paid twice), and a car bought in the
//   garage is still owned, its price taken, after the tab is closed at once;
// - a second tab of the game is refused while the first plays;
// - the console has no other errors. Prints the wasm's size and the time to the first frame.
//   node browser_test.mjs WEB_DIR NODE_DIR [SHOTS_DIR]
// NODE_DIR/node_modules has puppeteer-core; SHOTS_DIR gets the screenshots (default: beside
// WEB_DIR). Exit 77: skipped, with the reason.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const webDir = path.resolve(process.argv[2]);
const nodeDir = process.argv[3];
const shotsDir = path.resolve(process.argv[4] || path.join(webDir, '..'));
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

fs.mkdirSync(shotsDir, { recursive: true });
const started = Date.now();
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  if (!ok) failures.push(what);
};
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The page's files on a free loopback port; the remote switches are the test's own document.
// (As the shipped document does, it keeps an offline machine from being held at "NO INTERNET".)
const remoteDocument = JSON.stringify({ use_new_winscreen: true, user_cohort: 'browser_test', use_force_internet: false });
let remoteFetches = 0;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
  if (name === '/remote_config.json') {
    ++remoteFetches;
    response.writeHead(200, { 'Content-Type': 'application/json' }).end(remoteDocument);
    return;
  }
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

// A phone held upright and turned on its side: CSS pixels, and the notch and home bar cut from
// each edge (the page keeps the game inside the safe area).
const portrait = { width: 390, height: 844, insets: { top: 47, right: 0, bottom: 34, left: 0 } };
const landscape = { width: 844, height: 390, insets: { top: 0, right: 47, bottom: 21, left: 47 } };
const ratio = 2;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapdrive-browser-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: 'new', userDataDir: profile,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
});

// A phone's browser starts a page's sound only from a gesture of the player, and counts a touch as
// one when the finger lifts, not when it lands. Headless Chromium lets every page play, so the
// tabs get that rule: a new AudioContext is suspended, and resume() works only while the page has
// the user's activation (otherwise its promise never settles, as the browser leaves it).
function phoneSoundPolicy() {
  const Browsers = window.AudioContext;
  window.AudioContext = class extends Browsers {
    constructor(...options) { super(...options); super.suspend(); }
    resume() { return navigator.userActivation.isActive ? super.resume() : new Promise(() => {}); }
  };
}

// A tab of the game: its console lines and errors, touch input, and the game's reports.
async function openTab() {
  const page = await browser.newPage();
  const cdp = await page.target().createCDPSession();
  const tab = { page, cdp, lines: [], errors: [] };
  // The game's connectivity probe reaches for the internet, which this machine may not have: the
  // browser's own line about that address failing is no fault of the page.
  const offlineProbe = (m) => /^Failed to load resource: net::/.test(m.text()) && !(m.location().url || '').startsWith(url);
  page.on('console', (m) => {
    tab.lines.push(m.text());
    if (m.type() === 'error' && !offlineProbe(m)) tab.errors.push(m.text());
    if (process.env.TAPDRIVE_BROWSER_VERBOSE) console.log(`  [${m.type()}] ${m.text()}`);
  });
  page.on('pageerror', (e) => tab.errors.push(`page error: ${e.message}`));
  await page.evaluateOnNewDocument(phoneSoundPolicy);
  await shape(tab, portrait);
  return tab;
}

async function shape(tab, s) {
  await tab.page.setViewport({ width: s.width, height: s.height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  await tab.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: s.insets });
}

// Whether a console line matching `pattern` comes within `ms`.
async function logged(tab, pattern, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (tab.lines.some((l) => pattern.test(l))) return true;
  return tab.lines.some((l) => pattern.test(l));
}
// Polls `probe` (in this process) until it gives something truthy, or `ms` have gone.
async function until(probe, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    const value = await probe();
    if (value) return value;
  }
  return probe();
}
// Reads the page without counting as a player's gesture (puppeteer's evaluate does count, and a
// gesture would let the sound start before the first touch).
async function peek(tab, expression) {
  const { result, exceptionDetails } = await tab.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}
const report = async (tab, name) => JSON.parse(await peek(tab, `Module.tapdriveReport ? Module.tapdriveReport(${JSON.stringify(name)}) : 'null'`));
const soundState = (tab) => peek(tab, "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
const canvasBox = (tab) => peek(tab, `(() => {
  const r = Module.canvas.getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height, pixels: [Module.canvas.width, Module.canvas.height] };
})()`);

async function load(tab, query) {
  tab.lines.length = 0;
  await tab.page.goto(url + query);
  return until(() => peek(tab, 'window.Module && Module.tapdriveFirstFrameMs'), 60000);
}
// The menu of a loaded level, waiting for the first touch.
const menuUp = (tab) => until(async () => {
  const game = await report(tab, 'game');
  return game && game.state === 1 && (await control(tab, 'SteeringControl'));
}, 40000);

// A control the game reports as seen, in page CSS pixels (null when not seen).
async function control(tab, name) {
  const box = await canvasBox(tab);
  const c = ((await report(tab, 'controls')) || { controls: [] }).controls.find((k) => k.name === name);
  return c ? { ...c, x: c.x + box.x, y: c.y + box.y } : null;
}
const at = (x, y) => ({ touchPoints: [{ x, y, id: 1 }] });
async function tap(tab, name) {
  const c = await control(tab, name);
  if (!c) return false;
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', ...at(c.x + c.w / 2, c.y + c.h / 2) });
  await sleep(80);
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return true;
}

// The canvas fills the screen inside the safe area at the pixel ratio, and every control the
// player sees lies on it.
async function checkShape(tab, s, what) {
  const wantW = s.width - s.insets.left - s.insets.right, wantH = s.height - s.insets.top - s.insets.bottom;
  const box = await until(async () => {
    const b = await canvasBox(tab);
    return b.pixels[0] === wantW * ratio && b.pixels[1] === wantH * ratio ? b : null;
  }, 10000) || await canvasBox(tab);
  check(box.x === s.insets.left && box.y === s.insets.top && box.pixels[0] === wantW * ratio && box.pixels[1] === wantH * ratio,
    `${what}: the canvas fills the safe area at the pixel ratio (${box.pixels.join(' x ')} at ${box.x}, ${box.y})`);
  await sleep(500);  // a few frames for the interface to lay itself out again
  const { controls } = await report(tab, 'controls');
  const off = controls.filter((c) => c.x < 0 || c.y < 0 || c.x + c.w > wantW || c.y + c.h > wantH)
    .map((c) => `${c.name} (${c.x}, ${c.y}, ${c.w} x ${c.h})`);
  check(controls.length >= 2 && off.length === 0,
    `${what}: all ${controls.length} controls are on the screen inside the safe area${off.length ? '; off it: ' + off.join(', ') : ''}`);
}

let tab;
try {
  // First load: a fresh player, with the address's options.
  tab = await openTab();
  const firstFrameMs = await load(tab, '?level=2&seed=3');
  console.log(`first frame: ${(firstFrameMs / 1000).toFixed(2)} s after the page started loading (budget 5 s)`);
  check(await logged(tab, /loaded scene 3 \(HubNewWinScreen\)/, 30000) && remoteFetches >= 1,
    `the remote switches are fetched from the page's server (${remoteFetches} fetch) and applied (the new win screen's hub)`);
  check(await logged(tab, /loaded scene \d+ \(Level\)/, 30000), 'the level is loaded');
  check(await logged(tab, /random seed 3 /, 1000), '?seed=3 seeds the game');
  check((await until(async () => (await report(tab, 'game')).level === 2, 5000)), '?level=2 plays level 2');
  check(await logged(tab, /daily reward of \d+ paid/, 20000), 'a fresh player is paid the daily reward');
  check(await menuUp(tab), 'the menu waits for the first touch');
  const soundBefore = await until(async () => { const s = await soundState(tab); return s !== 'none' && s; }, 5000);
  check(soundBefore === 'suspended', `the sound waits for the first touch (${soundBefore})`);

  await checkShape(tab, portrait, 'portrait menu');
  await shape(tab, landscape);
  await checkShape(tab, landscape, 'landscape menu');
  await shape(tab, portrait);
  await checkShape(tab, portrait, 'portrait menu again');

  // A finger held on the steering pad, dragged a little to steer.
  const pad = await control(tab, 'SteeringControl');
  const px = pad.x + pad.w / 2, py = pad.y + pad.h / 2;
  // Held only until play starts: the level's course punishes a finger held on (the car drives into
  // it), and on a busy machine every second held is several more of driving.
  const running = /game state: \w+ -> Running/;
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', ...at(px, py) });
  for (let i = 1; i <= 50 && !tab.lines.some((l) => running.test(l)); ++i) {
    await sleep(100);
    await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', ...at(px + 3 * Math.sin(i), py) });
  }
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  check(await logged(tab, running, 1000), 'holding the pad starts the level');
  // The finger lifted: the first gesture a phone's browser counts.
  const soundAfter = await until(async () => { const s = await soundState(tab); return s === 'running' && s; }, 5000) || await soundState(tab);
  check(soundAfter === 'running', `the first touch starts the sound when the finger lifts (${soundAfter})`);
  // The level goes on (the car brakes to a stop) while the phone turns.
  await checkShape(tab, portrait, 'portrait in play');
  await tab.page.screenshot({ path: path.join(shotsDir, 'browser_portrait.png') });
  await shape(tab, landscape);
  await checkShape(tab, landscape, 'landscape in play');
  await tab.page.screenshot({ path: path.join(shotsDir, 'browser_landscape.png') });
  {
    const game = await report(tab, 'game');
    check(game.state === 2, `the level was in play throughout (game state ${game.state})`);
  }
  await shape(tab, portrait);
  const firstErrors = tab.errors.splice(0);

  // Reload with bad options: each refused in the console, the defaults played; progress kept.
  await load(tab, '?level=abc&seed=-1&garage=shop');
  check(await logged(tab, /loaded scene \d+ \(Level\)/, 30000), 'the reloaded page loads the level');
  const refused = ['level=abc', 'seed=-1', 'garage=shop'].filter((o) =>
    tab.errors.some((e) => e.includes(`the page's option ?${o} is refused`)));
  check(refused.length === 3, `bad options in the address are refused in the console (${refused.join(', ')})`);
  tab.errors = tab.errors.filter((e) => !/the page's option \?\w+=\S* is refused/.test(e));
  check((await report(tab, 'game')).level === 1, 'without a good ?level the player\'s next level (1) is played');
  check(!(await logged(tab, /daily reward of \d+ paid/, 3000)), 'after a reload the daily reward is not paid again');
  check(await menuUp(tab), 'the reloaded menu waits for the first touch');

  // A car bought in the garage, the tab closed at once: the purchase is kept.
  const cash = (await report(tab, 'pref:int:currentCash')).currentCash;
  const price = 1000;  // the Sedan, car 1 (assets' car catalogue)
  check(cash >= price && (await report(tab, 'pref:int:Car1')).Car1 === 0, `the player has ${cash} cash and no Sedan`);
  // CARS, or the shop nudge in its place while a car is affordable.
  check(await tap(tab, 'CarSelectionButton') || await tap(tab, 'ShopEmphasisButton'), 'the garage is opened');
  check(!!(await until(() => control(tab, 'CarTile1'), 10000)) && await tap(tab, 'CarTile1'), 'the garage shows the Sedan');
  check(!!(await until(() => control(tab, 'unlockBtn_coins'), 10000)) && await tap(tab, 'unlockBtn_coins'), 'the Sedan is bought with cash');
  const bought = await until(async () => (await report(tab, 'pref:int:Car1')).Car1 === 1, 10000);
  const errorsBeforeClose = tab.errors.splice(0);
  await tab.page.close();
  check(bought, 'the game owns the Sedan before the tab is closed');
  tab = await openTab();
  await load(tab, '');
  check(await logged(tab, /loaded scene \d+ \(Level\)/, 30000), 'a new tab loads the level');
  const kept = { car: (await report(tab, 'pref:int:Car1')).Car1, cash: (await report(tab, 'pref:int:currentCash')).currentCash };
  check(kept.car === 1 && kept.cash === cash - price,
    `after the tab was closed at once the Sedan is owned and its price taken (Car1 ${kept.car}, cash ${kept.cash} of ${cash})`);

  // A second tab of the game while this one plays: refused, so it cannot write over this one.
  const second = await openTab();
  await second.page.goto(url);
  const refusedText = await until(() => peek(second, "(document.getElementById('status') || {}).textContent || ''").then((t) => /open in another tab/.test(t) && t), 20000);
  await sleep(2000);
  const secondStarted = await peek(second, '!!(window.Module && Module.tapdriveFirstFrameMs)');
  check(refusedText && !secondStarted, `a second tab does not start the game (${refusedText || 'no notice'})`);
  await second.page.close();

  const allErrors = firstErrors.concat(errorsBeforeClose, tab.errors);
  check(allErrors.length === 0, `no other errors in the console${allErrors.length ? ': ' + allErrors.join(' | ') : ''}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`browser test: ${failures.length ? failures.length + ' checks failed' : 'every check passed'} in ${((Date.now() - started) / 1000).toFixed(0)} s`);
process.exit(failures.length ? 1 : 0);
