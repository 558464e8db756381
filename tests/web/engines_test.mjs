// The page's main checks in the other browser engines: Firefox ESR (Debian's firefox-esr, driven
// by puppeteer-core over WebDriver BiDi) and WebKitGTK (Debian's webkit2gtk-driver, over W3C
// WebDriver, its MiniBrowser on an Xvfb screen of the test's own). In each: the page loads with
// no console error, its title screen is Chromium's within the picture test's threshold, Start
// starts, the arrows steer, F12 pauses (nothing changes for 2 s), M mutes, the live region says
// the pause, the game file is fetched once, an upright phone gets the upright layout, and with
// the host gone the page reloads and plays from its offline cache. What an engine's driver cannot do is skipped, saying so.
//   node engines_test.mjs SITE_DIR OUT_DIR [firefox|webkit ...]
// Exit 0 pass, 1 fail, 77 when neither engine is installed.

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { checks, chromiumPath, compare, launch, rgb, serve, sleep } from '../kit/harness.mjs';

const [site, out, ...wanted] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: engines_test.mjs SITE_DIR OUT_DIR [firefox|webkit ...]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const require = createRequire(path.resolve(process.env.SPOOKWICK_NPM_DIR || process.cwd(), 'x.js'));
const FIREFOX = '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const W = 1224, H = 632, HELP = 22;
const { check, finish } = checks(out);
const scratch = mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'engines-'));

// --- Firefox through puppeteer-core ------------------------------------------------------------
async function firefox(coarse = false) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, protocol: 'webDriverBiDi',
    userDataDir: path.join(scratch, coarse ? 'firefox-touch' : 'firefox'),
    // For the phone: touch events and a coarse pointer.
    extraPrefsFirefox: coarse ? { 'dom.w3c_touch_events.enabled': 1, 'ui.primaryPointerCapabilities': 1,
                                  'ui.allPointerCapabilities': 1 } : {},
  });
  const errors = [];
  const page = await browser.newPage();
  page.on('console', (m) => {
    if (['error', 'warn', 'warning'].includes(m.type())) errors.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  return {
    name: 'firefox', errors,
    async size(width, height) { await page.setViewport({ width, height }); },
    async go(url) { await page.goto(url); },
    async reload() { await page.reload(); },
    run: (fn, arg) => page.evaluate(fn, arg),
    async shot(file) { await page.screenshot({ path: file }); },
    async press(key) { await page.keyboard.press(key); },
    async click(selector) { await page.click(selector); },
    coarse,
    close: () => browser.close(),
  };
}

// --- WebKitGTK through its WebDriver -----------------------------------------------------------
// Xvfb on a display number it finds free itself, told on its standard output.
async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((resolve, reject) => {
    let said = '';
    const late = setTimeout(() => reject(new Error('Xvfb did not report its display')), 15000);
    xvfb.stdout.on('data', (d) => {
      said += d;
      if (!said.includes('\n')) return;
      clearTimeout(late);
      resolve(':' + said.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb exited at start')));
  });
  return { xvfb, display };
}

// WebKit's console, which its WebDriver does not hand over: the MiniBrowser on its own, with a
// profile of its own, told to write the console to its standard output, showing the page for
// `ms` (long enough for the warning about a preload that is not used). Gives the console's lines.
async function webkitConsole(url, ms) {
  const { xvfb, display } = await startXvfb();
  const home = mkdtempSync(path.join(scratch, 'minibrowser-'));
  const browser = spawn(MINIBROWSER, ['--enable-write-console-messages-to-stdout=true', url], {
    env: { ...process.env, DISPLAY: display, HOME: home, XDG_RUNTIME_DIR: home }, stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  browser.stdout.on('data', (d) => { said += d; });
  browser.stderr.on('data', (d) => { said += d; });
  await sleep(ms);
  browser.kill();
  xvfb.kill();
  return said.split('\n').filter((l) => l.includes('CONSOLE'));
}

async function webkit() {
  // The driver on a port the system found free.
  const { xvfb, display } = await startXvfb();
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const env = { ...process.env, DISPLAY: display, XDG_RUNTIME_DIR: scratch, HOME: scratch };
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], { env, stdio: 'ignore' });
  const stop = () => {
    driver.kill();
    xvfb.kill();
  };
  const call = async (method, where, body) => {
    const r = await fetch(`http://127.0.0.1:${port}${where}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
    const j = await r.json();
    if (!r.ok) throw new Error(`${method} ${where}: ${JSON.stringify(j.value)}`);
    return j.value;
  };
  let id = null;
  for (let i = 0; i < 50 && !id; ++i) {
    try {
      id = (await call('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } })).sessionId;
    } catch (e) {
      if (i === 49) {
        stop();
        throw e;
      }
      await sleep(100);
    }
  }
  const s = `/session/${id}`;
  const run = (fn, arg) => call('POST', `${s}/execute/async`, {
    script: `const done = arguments[arguments.length - 1];
             Promise.resolve((${fn.toString()})(arguments[0])).then(done, (e) => done({ thrown: String(e) }));`,
    args: [arg === undefined ? null : arg] });
  const KEYS = { ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
                 F12: '\uE03C', Enter: '\uE007' };
  return {
    name: 'webkit', errors: null,  // its WebDriver does not hand over the console: webkitConsole
    async size(width, height) {
      // The window's outer size: grow it by what the window's frame takes.
      await call('POST', `${s}/window/rect`, { width, height });
      const inner = await run(() => [innerWidth, innerHeight]);
      await call('POST', `${s}/window/rect`, { width: 2 * width - inner[0], height: 2 * height - inner[1] });
    },
    async go(url) { await call('POST', `${s}/url`, { url }); },
    async reload() { await call('POST', `${s}/refresh`, {}); },
    run,
    async shot(file) { writeFileSync(file, Buffer.from(await call('GET', `${s}/screenshot`), 'base64')); },
    async press(key) {
      const k = KEYS[key] || key;
      await call('POST', `${s}/actions`, { actions: [{ type: 'key', id: 'keys', actions: [
        { type: 'keyDown', value: k }, { type: 'keyUp', value: k }] }] });
    },
    async click(selector) {
      const el = await call('POST', `${s}/element`, { using: 'css selector', value: selector });
      await call('POST', `${s}/element/${Object.values(el)[0]}/click`, {});
    },
    coarse: false,  // neither touch nor a coarse pointer can be given to it
    async close() {
      await call('DELETE', s).catch(() => {});
      stop();
    },
  };
}

async function until(engine, fn, arg, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
    if (await engine.run(fn, arg)) return true;
  }
  return false;
}
const state = (engine) => engine.run(() => window.spookwick.state());
const ready = (engine) => until(engine, () => document.documentElement.dataset.ready === '1', null, 10000);

// Chromium's title screen, the picture the other engines are held against.
async function chromiumTitle(url) {
  const browser = await launch(chromiumPath());
  try {
    const context = await browser.newContext({ viewport: { width: W, height: H + HELP }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
    const file = path.join(out, 'chromium-title.png');
    await page.screenshot({ path: file, clip: { x: 0, y: 0, width: W, height: H } });
    return rgb(file);
  } finally {
    await browser.close();
  }
}

// An upright phone: the maze across the width, the legend under it; on a touch screen every
// button finger-sized.
async function upright(engine) {
  const name = engine.name;
  await engine.size(390, 844);
  if (name === 'firefox') {
    await engine.go(server.url);
    await ready(engine);
  }
  await sleep(500);
  const upright = await engine.run(() => {
    const b = [...document.querySelectorAll('button')].filter((e) => e.offsetParent !== null)
      .map((e) => e.getBoundingClientRect());
    return { split: window.spookwick.state().split, coarse: matchMedia('(pointer: coarse)').matches,
             board: document.getElementById('board').getBoundingClientRect().width,
             small: b.filter((r) => r.width < 44 || r.height < 44).length, width: innerWidth };
  });
  check(upright.split && upright.board >= 0.95 * upright.width, `${name}: upright, the maze across the width`,
        JSON.stringify(upright));
  if (engine.coarse) {
    check(upright.coarse && upright.small === 0, `${name}: a touch screen: every button finger-sized`,
          JSON.stringify(upright));
  } else {
    console.log(`skip ${name}: touch: its driver can give the page neither touch nor a coarse pointer`);
  }
  await engine.shot(path.join(out, `${name}-upright${engine.coarse ? '-touch' : ''}.png`));
}

let fault = null;
const requests = [];
const server = await serve(site, { requests, fault: (p) => fault && fault(p) });
const engines = [];
if (existsSync(FIREFOX)) engines.push(['firefox', firefox]);
else console.log('skip firefox: firefox-esr is not installed (scripts/deps.sh test installs it)');
if (existsSync(WEBKIT_DRIVER) && existsSync(MINIBROWSER)) engines.push(['webkit', webkit]);
else console.log('skip webkit: webkit2gtk-driver is not installed (scripts/deps.sh test installs it)');
const chosen = engines.filter(([name]) => !wanted.length || wanted.includes(name));
if (!chosen.length) {
  console.log('SKIP: no other browser engine is installed');
  await server.close();
  process.exit(77);
}

try {
  const reference = await chromiumTitle(server.url);
  for (const [name, start] of chosen) {
    let engine = null;
    try {
      engine = await start();
      await engine.size(W, H + HELP);
      requests.length = 0;
      await engine.go(server.url);
      check(await ready(engine), `${name}: the page starts`);
      // Before the worker is fetched: the page's own load (a preload that is not used is fetched twice).
      const load = requests.slice(0, requests.indexOf('/sw.js') >= 0 ? requests.indexOf('/sw.js') : requests.length);
      check(load.filter((p) => p === '/spookwick.wasm').length === 1, `${name}: the page's load fetches the game file once`,
            load.join(' '));
      const shot = path.join(out, `${name}-title.png`);
      await engine.shot(shot);
      const diff = compare(rgb(shot, `${W}x${H}+0+0`), reference, W, H);
      check(diff.share < 0.005 && diff.worst < 0.35, `${name}: the title screen is Chromium's`,
            `${(diff.share * 100).toFixed(2)} % of pixels differ, worst 16x16 block ` +
            `${(diff.worst * 100).toFixed(0)} % at ${diff.at}`);

      await engine.click('#Cmdstart');
      check(await until(engine, () => window.spookwick.state().playing, null, 6000), `${name}: Start starts the game`);
      // Started by a click, no button holds the focus in play: Space and Enter press nothing.
      await engine.press(' ');
      await engine.press('Enter');
      const pressed = await engine.run(() => ({ tag: document.activeElement.tagName,
                                         quit: !document.getElementById('Cmdquit').hidden,
                                         playing: window.spookwick.state().playing }));
      check(pressed.playing && pressed.quit && pressed.tag !== 'BUTTON',
            `${name}: Space and Enter in play press nothing`, JSON.stringify(pressed));
      let rose = false;
      for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'ArrowLeft']) {
        await engine.press(key);
        if (await until(engine, () => window.spookwick.state().score > 0, null, 2500)) {
          rose = true;
          break;
        }
      }
      check(rose, `${name}: the arrows steer: the score rises`, `score ${(await state(engine)).score}`);

      await engine.press('F12');
      check(await until(engine, () => window.spookwick.state().paused, null, 1000), `${name}: F12 pauses`);
      await sleep(300);
      const a = await state(engine);
      const shotA = path.join(out, `${name}-paused-a.png`), shotB = path.join(out, `${name}-paused-b.png`);
      await engine.shot(shotA);
      await sleep(2000);
      await engine.shot(shotB);
      const b = await state(engine);
      const still = compare(rgb(shotA, `${W}x${H}+0+0`), rgb(shotB, `${W}x${H}+0+0`), W, H);
      check(still.share === 0 && a.frames === b.frames && a.wakes === b.wakes && !b.pending,
            `${name}: paused, nothing changes for 2 s`, `${b.wakes - a.wakes} wakes, ${b.frames - a.frames} frames`);
      check(await until(engine, () => /paus/i.test(document.getElementById('live').textContent), null, 1000),
            `${name}: the live region says the game is paused`);
      await engine.press('m');
      check(await engine.run(() => document.title) === 'Spookwick (muted)', `${name}: M mutes`);
      await engine.press('m');

      // An upright phone; Firefox's touch screen is an instance of its own.
      if (name === 'firefox') {
        const touch = await firefox(true);
        try {
          await upright(touch);
        } finally {
          await touch.close();
        }
      } else {
        await upright(engine);
      }
      await engine.size(W, H + HELP);

      // Offline: once the worker holds the files, the host goes away and the page still plays.
      const kept = await until(engine, async () => {
        const r = await navigator.serviceWorker.ready;
        if (!r.active || r.active.state !== 'activated' || !navigator.serviceWorker.controller) return false;
        const names = await caches.keys();
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 10;
      }, null, 10000);
      check(kept, `${name}: the worker caches the page`);
      fault = () => 'drop';
      await engine.reload();
      const offline = await ready(engine);
      if (offline) await engine.click('#Cmdstart');
      check(offline && await until(engine, () => window.spookwick.state().playing, null, 6000),
            `${name}: with the host gone the page reloads and plays`);
      fault = null;
      if (engine.errors) {
        check(engine.errors.length === 0, `${name}: no error or warning in the console`, engine.errors.slice(0, 4).join(' | '));
      } else {
        const lines = await webkitConsole(server.url, 6000);
        const bad = lines.filter((l) => /ERROR|WARN|preload/i.test(l));
        check(bad.length === 0, `${name}: no error or warning in the console, none about a preload, ` +
              'over 6 s from the load (the MiniBrowser writing its console out)', bad.slice(0, 4).join(' | '));
      }
    } catch (e) {
      check(false, `${name}: the test ran to its end`, e && e.stack || String(e));
    } finally {
      fault = null;
      if (engine) await engine.close();
    }
  }
} catch (e) {
  check(false, 'the test ran to its end', e && e.stack || String(e));
} finally {
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
finish();
