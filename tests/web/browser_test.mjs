// The page in a real browser: Debian's Chromium, headless, driven by playwright-core.
//   node browser_test.mjs SITE_DIR DESKTOP_FRAME.png OUT_DIR
// SITE_DIR is the folder ./web.sh writes; DESKTOP_FRAME.png the desktop window's first frame
// (spookwick_desktop_frame); OUT_DIR gets the screenshots. Serves the folder itself on a free port
// and stops its server and browser at the end. Exit 0 pass, 1 fail, 77 no browser.

import path from 'node:path';

import { checks, compare, launch, rgb, serve, sleep, startTest, state, waitFor } from '../kit/harness.mjs';

const { args: [site, reference, out], executable } =
  startTest('browser_test.mjs SITE_DIR DESKTOP_FRAME.png OUT_DIR', 3);

const W = 1224, H = 632, HELP = 22;
const { check, finish } = checks(out);

// What the page asks of Web Audio, counted beside the page's own account of its sound: audio
// contexts made and buffer sources started, with their lengths.
function recordAudio() {
  const seen = { contexts: 0, starts: [] };
  window.audioSeen = seen;
  const Base = window.AudioContext;
  if (!Base) return;
  window.AudioContext = class extends Base {
    constructor(...args) {
      super(...args);
      ++seen.contexts;
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    seen.starts.push({ at: performance.now(), length: this.buffer ? this.buffer.length : 0 });
    return start.apply(this, args);
  };
}

const sounds = (page) => page.evaluate(() => ({ ...window.spookwick.sound(), seen: window.audioSeen,
                                                title: document.title }));
const names = (s, from = 0) => s.log.slice(from).map((e) => e.name);

// Waits until the sound is quiet (the audio context suspended), then watches it for `ms`: no sound
// may start and no audio callback run. Returns a failure's description, or '' when it held.
async function quietSound(page, ms) {
  if (!await waitFor(page, () => window.spookwick.sound().state === 'suspended', null, 3000)) {
    return `the audio context stays ${(await sounds(page)).state}`;
  }
  const a = await sounds(page);
  await sleep(ms);
  const b = await sounds(page);
  if (b.state !== 'suspended') return `the audio context became ${b.state}`;
  if (b.seen.starts.length !== a.seen.starts.length) return `${names(b, a.log.length)} started`;
  if (b.callbacks !== a.callbacks) return `${b.callbacks - a.callbacks} audio callbacks`;
  return '';
}

async function boardShot(page, name) {
  const file = path.join(out, name);
  await page.screenshot({ path: file, clip: { x: 0, y: 0, width: W, height: H } });
  return file;
}

async function openGame(context, errors) {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') errors.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  await page.goto(server.url);
  const ready = await waitFor(page, () => document.documentElement.dataset.ready === '1', null, 10000);
  if (!ready) throw new Error('the page did not start');
  // Real focus: the page gains and loses it as tabs are brought to the front.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.bringToFront();
  return page;
}

// Steers until the score rises: each arrow for a while, in turn.
async function steerUntilScore(page) {
  const before = (await state(page)).score;
  for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'ArrowLeft']) {
    await page.keyboard.press(key);
    if (await waitFor(page, (s) => window.spookwick.state().score > s, before, 2500)) return true;
  }
  return false;
}

// Brings another tab to the front and this one back; pauses a game in play. Returns whether the
// page paused, and whether it was playing before.
async function awayAndBack(page, other) {
  const wasPlaying = (await state(page)).playing;
  await other.bringToFront();
  const paused = await waitFor(page, () => window.spookwick.state().paused, null, wasPlaying ? 2000 : 1);
  await page.bringToFront();
  return { wasPlaying, paused };
}

async function jsHeap(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  return (await cdp.send('Runtime.getHeapUsage')).usedSize;
}

const server = await serve(site);
let browser;
try {
  browser = await launch(executable);
  const errors = [];
  const context = await browser.newContext({ viewport: { width: W, height: H + HELP },
                                             deviceScaleFactor: 1 });
  await context.addInitScript(recordAudio);
  const page = await openGame(context, errors);

  // --- The first frame is the desktop's -------------------------------------------------------
  const first = await boardShot(page, 'first-frame.png');
  const diff = compare(rgb(first), rgb(reference), W, H);
  check(diff.share < 0.005 && diff.worst < 0.35, 'first frame matches the desktop window',
        `${(diff.share * 100).toFixed(2)} % of pixels differ, worst 16x16 block ` +
        `${(diff.worst * 100).toFixed(0)} % at ${diff.at}`);
  check(await page.evaluate(() => document.activeElement.id) === 'Cmdstart', 'Start has the focus');

  const silent = await sounds(page);
  check(silent.seen.contexts === 0 && silent.state === 'none',
        'no audio context before the first key or click', JSON.stringify(silent.seen));

  // --- Start, countdown, steering -------------------------------------------------------------
  await page.click('#Cmdstart');
  check(await page.isHidden('#Cmdstart') && await page.isVisible('#Cmdquit'),
        'Start hides and Quit shows once clicked');
  check(await waitFor(page, () => window.spookwick.state().playing, null, 6000),
        'the countdown ends in play');
  await boardShot(page, 'playing.png');
  const countdown = await sounds(page);
  check(countdown.seen.contexts === 1 && countdown.state === 'running',
        'the click on Start made the audio context and it runs', `${countdown.seen.contexts} ` +
        `contexts, ${countdown.state}`);
  const beats = countdown.log.slice(0, 4);
  const gaps = beats.slice(1).map((e, i) => Math.round(e.at - beats[i].at));
  const rate = countdown.rate;
  check(names(countdown).join() === 'count3,count2,count1,go' &&
        gaps.every((g) => Math.abs(g - 1000) <= 200) &&
        beats[0].length === Math.floor(0.18 * rate) && beats[3].length === Math.floor(0.36 * rate),
        'the countdown plays 3, 2, 1 and go a second apart, the synthesiser\'s 180 and 360 ms',
        `${names(countdown)} ${gaps} ms apart, lengths ${beats.map((e) => e.length)} ` +
        `at ${rate} Hz`);
  check(await steerUntilScore(page), 'steering with the arrows eats candies: the score rises',
        `score ${(await state(page)).score}`);
  const candies = await sounds(page);
  check(names(candies, 4).some((n) => n === 'candy' || n === 'candy, 2nd'),
        'an eaten candy plays its blip', names(candies, 4).join());
  const lastEnd = candies.log.at(-1).at + 1000 * candies.log.at(-1).length / rate;
  await sleep(Math.max(0, lastEnd + 700 - await page.evaluate(() => performance.now())));
  const between = await sounds(page);
  check(!(await state(page)).playing || between.state === 'running',
        'in play the audio context stays awake between sounds', between.state);
  // The page's account of its sound against what Web Audio was asked.
  const started = candies.seen.starts;
  check(started.length === candies.starts && candies.log.every((e, i) =>
          started[i].length === e.length && Math.abs(started[i].at - e.at) < 5),
        'every sound the page names starts a buffer source of its length',
        `${started.length} started, ${candies.starts} named`);

  // --- F12 pauses: nothing changes for two seconds ---------------------------------------------
  await page.keyboard.press('F12');
  check(await waitFor(page, () => window.spookwick.state().paused, null, 1000), 'F12 pauses');
  const pausedAt = await state(page);
  const shotA = await boardShot(page, 'paused-a.png');
  await sleep(2000);
  const shotB = await boardShot(page, 'paused-b.png');
  const pausedLater = await state(page);
  const still = compare(rgb(shotA), rgb(shotB), W, H);
  check(still.share === 0, 'paused, the screen does not change for 2 s',
        `${(still.share * 100).toFixed(3)} % changed`);
  check(pausedLater.wakes === pausedAt.wakes && pausedLater.frames === pausedAt.frames &&
        !pausedLater.pending, 'paused, the page runs no timer and draws nothing',
        `${pausedLater.wakes - pausedAt.wakes} wakes, ${pausedLater.frames - pausedAt.frames} frames`);
  const pauseSound = await sounds(page);
  check(names(pauseSound).at(-1) === 'pause' && pauseSound.playing === 0,
        'F12 plays the pause click, then nothing plays', names(pauseSound, 4).join());
  const pausedQuiet = await quietSound(page, 1500);
  check(pausedQuiet === '', 'paused, the audio context is suspended and no sound or audio ' +
        'callback comes', pausedQuiet);

  // --- M mutes: the game goes on unheard ------------------------------------------------------
  await page.keyboard.press('m');
  const muted = await sounds(page);
  check(muted.title === 'Spookwick (muted)' && muted.muted && (await state(page)).paused,
        'M mutes: the title says so, and the game stays paused', muted.title);
  await page.keyboard.press('p');
  check(await waitFor(page, () => !window.spookwick.state().paused, null, 1000), 'P resumes');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowDown');
  await sleep(800);
  const mutedLater = await sounds(page);
  check(mutedLater.seen.starts.length === muted.seen.starts.length &&
        mutedLater.state === 'suspended', 'muted, resuming and playing start no sound',
        `${names(mutedLater, muted.log.length)}, context ${mutedLater.state}`);
  await page.keyboard.press('m');
  check((await sounds(page)).title === 'Spookwick', 'M again: sound on, the title plain');

  // --- Out of sight, out of focus -------------------------------------------------------------
  // Headless Chromium keeps a background tab's visibilityState "visible" (it has no windows to
  // hide), so the hidden state is told to the page as a browser tells it: visibilityState reads
  // "hidden" and a visibilitychange event follows. Focus moves for real between tabs.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check(await waitFor(page, () => window.spookwick.state().paused, null, 1000),
        'a hidden tab pauses the game');
  const unmuted = await sounds(page);
  check(unmuted.seen.starts.length > mutedLater.seen.starts.length &&
        names(unmuted).at(-1) === 'pause', 'unmuted, the pause is heard again',
        names(unmuted, mutedLater.log.length).join());
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check((await state(page)).paused, 'showing the tab again leaves it paused until F12 or P');
  await page.keyboard.press('p');
  const other = await context.newPage();
  // The first change of front tab after a tab opens moves no focus event; settle that first.
  await other.bringToFront();
  await page.bringToFront();
  await sleep(100);
  if ((await state(page)).paused) await page.keyboard.press('p');
  const away = await awayAndBack(page, other);
  check(away.wasPlaying && away.paused, 'another tab in front pauses the game');
  await boardShot(page, 'away.png');
  await page.keyboard.press('F12');
  check(await waitFor(page, () => !window.spookwick.state().paused, null, 1000), 'F12 resumes');

  // --- Bad input: tab switches, resizing, held keys, hidden buttons --------------------------
  const cdp = await context.newCDPSession(page);
  const heapFirst = [];
  let missedPauses = 0, cycles = 0;
  for (let i = 0; i < 100; ++i) {
    const a = await awayAndBack(page, other);
    if (a.wasPlaying !== a.paused) ++missedPauses;
    if ((await state(page)).paused) await page.keyboard.press(i % 2 ? 'p' : 'F12');
    ++cycles;
    if (i === 0) heapFirst.push(await jsHeap(cdp));
  }
  const heapAfter = await jsHeap(cdp);
  check(missedPauses === 0, '100 tab switches: each pauses a game in play, none pauses another',
        `${missedPauses} of ${cycles} wrong`);
  check(heapAfter - heapFirst[0] < 256 * 1024, 'memory after 100 switches as after the first',
        `JS heap ${heapFirst[0]} then ${heapAfter} bytes`);

  for (let i = 0; i < 40; ++i) {
    await page.setViewportSize({ width: 500 + ((i * 97) % 1100), height: 300 + ((i * 61) % 700) });
    await sleep(15);
  }
  await page.setViewportSize({ width: W, height: H + HELP });
  for (let i = 0; i < 60; ++i) await page.keyboard.down('ArrowLeft');  // held: repeats
  await page.keyboard.up('ArrowLeft');
  for (let i = 0; i < 20; ++i) await page.keyboard.down('p');  // a held pause key toggles once
  await page.keyboard.up('p');
  const heldPause = (await state(page)).paused;
  if (heldPause) await page.keyboard.press('p');
  const clicked = await page.evaluate(() => {
    let n = 0;
    for (const b of document.querySelectorAll('#buttons button')) {
      if (b.hidden) {
        b.click();
        ++n;
      }
    }
    return n;
  });
  await sleep(100);
  await page.keyboard.press('Shift');  // an event: the page brings the game up to the wall clock
  const after = await state(page);
  check(clicked > 0 && await page.isVisible('#Cmdquit'), 'clicks on hidden buttons do nothing',
        `${clicked} hidden buttons clicked`);
  // The game's clock is the wall clock less what stalls dropped: it never runs ahead (a doubled
  // tick), and keeps up (a lost one). Only a stall of the machine beyond the catch-up bound drops
  // time; a loaded machine may cause a few, so the bound on what was dropped is loose.
  const lag = after.realNow - after.now - after.dropped;
  check(lag >= 0 && lag <= 1000 && after.dropped <= 2000,
        'no tick lost or doubled: the game stays with the wall clock',
        `lag ${lag} ms, dropped ${after.dropped} ms`);

  // --- Access keys, handled by the page itself ----------------------------------------------
  await page.keyboard.press('Alt+q');
  check(await waitFor(page, () => !document.getElementById('Cmdnew').hidden &&
                               document.getElementById('Cmdquit').hidden, null, 1000),
        'Alt+Q quits: the game is over and New game shows');
  const over = await state(page);
  await sleep(1000);
  const overLater = await state(page);
  check(overLater.wakes === over.wakes && !overLater.pending, 'game over: no timer runs');
  const overSound = await sounds(page);
  check(['game-over', 'hi-score'].includes(names(overSound).at(-1)),
        'Quit plays the game-over sound (or the hi-score fanfare)',
        names(overSound).slice(-3).join());
  const overQuiet = await quietSound(page, 1500);
  check(overQuiet === '', 'game over: once it has played, the audio context is suspended and ' +
        'nothing comes', overQuiet);
  await page.keyboard.press('Alt+n');
  check(await waitFor(page, () => document.getElementById('Cmdnew').hidden, null, 1000),
        'Alt+N sets up a new game');
  await page.keyboard.press('Alt+s');
  check(await waitFor(page, () => window.spookwick.state().playing, null, 6000),
        'Alt+S starts it, and the countdown ends in play');

  // --- No button press by accident; a pause that waits for the game ---------------------------
  // However a game is started, in play no button holds the focus: Space and Enter press nothing.
  const hide = (hidden) => page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const toTitle = async () => {
    if (await page.isVisible('#Cmdquit')) await page.keyboard.press('Alt+q');
    if (await page.isVisible('#Cmdnew')) await page.keyboard.press('Alt+n');
    return waitFor(page, () => !document.getElementById('Cmdstart').hidden, null, 1000);
  };
  const startWays = {
    'a click': () => page.click('#Cmdstart'),
    'Alt+S': () => page.keyboard.press('Alt+s'),
    'Enter on Start': async () => {
      await page.focus('#Cmdstart');
      await page.keyboard.press('Enter');
    },
  };
  for (const [way, begin] of Object.entries(startWays)) {
    await toTitle();
    await begin();
    const began = await waitFor(page, () => window.spookwick.state().playing, null, 6000);
    const focusOn = await page.evaluate(() => document.activeElement.tagName);
    for (const k of ['Space', 'Enter', ' ', 'Enter']) await page.keyboard.press(k);
    await sleep(150);
    const s = await state(page);
    check(began && s.playing && focusOn !== 'BUTTON' && await page.isVisible('#Cmdquit'),
          `after Start by ${way}, Space and Enter in play press nothing`,
          `focus on ${focusOn}, phase ${s.phase}`);
  }
  // Hidden half a second into the countdown: paused as play begins, and stays so; shown again
  // before then, nothing pauses.
  await toTitle();
  await page.keyboard.press('Alt+s');
  await sleep(500);
  await hide(true);
  const waited = await waitFor(page, () => window.spookwick.state().phase !== 'countdown', null, 5000);
  const heldPaused = await state(page);
  await sleep(1500);
  const stillPaused = await state(page);
  await hide(false);
  check(waited && heldPaused.paused && stillPaused.paused && stillPaused.score === 0 &&
        (await state(page)).paused,
        'hidden during the countdown: paused as play begins, and still paused when shown again',
        `${heldPaused.phase} then ${stillPaused.phase}`);
  await toTitle();
  await page.keyboard.press('Alt+s');
  await sleep(500);
  await hide(true);
  await sleep(300);
  await hide(false);
  check(await waitFor(page, () => window.spookwick.state().playing, null, 5000) &&
        !(await state(page)).paused, 'shown again before the countdown ends: play runs on');
  // The page's translation hands the session each control's key: its code, shift state, repeat.
  const translated = await page.evaluate(async () => {
    const { gameCode, shiftState } = await import('./js/input.js');
    const { KEY } = await import('./js/records.js');
    const letter = (c) => c.charCodeAt(0);
    const cases = [
      [{ key: 'ArrowLeft', code: 'ArrowLeft' }, KEY.left], [{ key: 'F12', code: 'F12' }, KEY.f12],
      [{ key: 'p', code: 'KeyP' }, letter('P')], [{ key: 'Pause', code: 'Pause' }, KEY.pause],
      [{ key: 'm', code: 'KeyM' }, letter('M')], [{ key: 'F11', code: 'F11' }, KEY.f11],
      [{ key: 'F1', code: 'F1' }, KEY.f1], [{ key: 's', code: 'KeyS', altKey: true }, letter('S'), 4],
      [{ key: 'й', code: 'KeyQ', altKey: true }, letter('Q'), 4],
      [{ key: 'n', code: 'KeyN', altKey: true, shiftKey: true }, letter('N'), 5],
      [{ key: ' ', code: 'Space' }, KEY.space], [{ key: 'Enter', code: 'Enter' }, KEY.enter],
    ];
    return cases.filter(([init, code, shift = 0]) => {
      const e = new KeyboardEvent('keydown', init);
      return gameCode(e) !== code || shiftState(e) !== shift;
    }).map(([init]) => init.key);
  });
  check(translated.length === 0, 'the page hands the session each control\'s key', translated.join());
  // One call across the page's boundary per event.
  const callsBefore = (await state(page)).calls;
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowUp');
  check((await state(page)).calls - callsBefore >= 2, 'each key is one answer of the session');

  const bigger = await browser.newContext({ viewport: { width: 800, height: 600 },
                                            deviceScaleFactor: 2 });
  const sharp = await openGame(bigger, errors);
  const sizes = await sharp.evaluate(() => {
    const c = document.getElementById('board');
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().width,
             left: c.getBoundingClientRect().left, top: c.getBoundingClientRect().top };
  });
  const scale = Math.min(800 / W, (600 - HELP) / H);
  check(Math.abs(sizes.width - Math.round(W * scale * 2)) <= 1 &&
        Math.abs(sizes.css - W * scale) <= 1 && Math.abs(sizes.left) <= 1 && sizes.top > 1,
        'at 200 % the canvas has two pixels per CSS pixel and the board fits, centred',
        JSON.stringify(sizes));
  await sharp.screenshot({ path: path.join(out, 'scaled-200.png') });
  await bigger.close();

  check(errors.length === 0, 'no error or warning in the console', errors.slice(0, 5).join(' | '));

  // --- No scripts, no WebAssembly --------------------------------------------------------------
  const noScript = await browser.newContext({ javaScriptEnabled: false });
  const p1 = await noScript.newPage();
  await p1.goto(server.url);
  check((await p1.textContent('body')).includes('Scripts are'), 'scripts off: a plain message');
  await noScript.close();
  const noWasm = await browser.newContext();
  const p2 = await noWasm.newPage();
  await p2.addInitScript(() => { delete window.WebAssembly; });
  await p2.goto(server.url);
  check(await waitFor(p2, () => !document.getElementById('unsupported').hidden, null, 3000),
        'no WebAssembly: a plain message instead of a blank board');
  await p2.screenshot({ path: path.join(out, 'no-wasm.png') });
  await noWasm.close();
} catch (e) {
  check(false, 'the test ran to its end', e && e.stack || String(e));
} finally {
  if (browser) await browser.close();
  await server.close();
}
finish();
