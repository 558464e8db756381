// The page's life: lays the page out before the game file has loaded, loads it, starts the game,
// hands it the wall clock and the player's input, and keeps what the page shows beside the
// picture in step: the buttons, the bar (the hint, and on a touch screen the pause and sound
// buttons), the live region, the screen's wake lock. It holds no rule of the game: the desktop's
// game session does, in spookwick.wasm, through the functions of web/bindings.cpp.
//
// Like the desktop window it sleeps between the ticks that can change the screen: after every
// event it arms one timeout for the next such tick and draws only the boxes that changed. On the
// title, paused and game-over screens no tick is pending and, with no gamepad connected, the page
// does nothing at all.

import { buttons, placeButtons, QUIT, syncButtons } from './buttons.js';
import { buildCaches, drawStats, makeArt, makeView, paint, placeView, setViews } from './draw.js';
import { installInput, KEY, padInfo, schedulePads } from './input.js';
import { arrange, LEGEND, room, snap, WHOLE } from './layout.js';
import { CLIENT, STATE } from './records.js';
import { follow } from './speech.js';
import { muted, playCues, soundInfo, startSound, toggleMute } from './sound.js';
import { attach, out, wasm } from './wasm.js';

const GAME_FILE_FAILED = 'Spookwick could not start: its game file did not load. Reload the page.';
const PAGE_FAILED = 'Spookwick could not start: the page stopped on an error. Reload the page.';

const board = document.getElementById('board');
const legend = document.getElementById('legend');
const bar = document.getElementById('bar');
const pauseButton = document.getElementById('pause');
const soundButton = document.getElementById('sound');
const hints = { touch: document.getElementById('hint-touch'), keys: document.getElementById('hint-keys'),
                short: document.getElementById('hint-short') };
const probe = document.getElementById('safe');
const coarseQuery = matchMedia('(pointer: coarse)');

const boardView = makeView(board, WHOLE);
const legendView = makeView(legend, LEGEND);
let plan = null, coarse = false;
let roomNow = null;  // the room of the last layout
let pauseCaption = 'Pause', pauseEnabled = false;
let origin = 0;   // performance.now() at the game's time 0
let wake = 0;     // the pending timeout, 0 when none
let resizeQueued = false;
let started = false;
const stats = { wakes: 0, firstFrame: 0, wakeMs: 0, wakeMaxMs: 0, layouts: 0 };
const now = () => performance.now() - origin;

// --- Layout ----------------------------------------------------------------------------------

function layout() {
  ++stats.layouts;
  coarse = coarseQuery.matches;
  document.documentElement.classList.toggle('coarse', coarse);
  const ratio = window.devicePixelRatio || 1;
  roomNow = room(probe);
  plan = arrange(roomNow, coarse);
  const [first, second] = plan.views;
  boardView.region = first.region;
  placeView(boardView, snap(first.left, ratio), snap(first.top, ratio), first.width, first.height, ratio);
  legend.hidden = !second;
  if (second) placeView(legendView, snap(second.left, ratio), snap(second.top, ratio), second.width,
                        second.height, ratio);
  const b = plan.bar;
  bar.classList.toggle('side', b.side);
  Object.assign(bar.style, { left: b.left + 'px', top: b.top + 'px', width: b.width + 'px',
                             height: b.height + 'px' });
  chooseHint();
  document.documentElement.classList.add('laid');
  if (!started) return;
  setViews(second ? [boardView, legendView] : [boardView]);
  placeButtons(buttonFrame(), roomNow, coarse);
  buildCaches();
  paint(true);
}

// The buttons stand on the view that shows the maze, in its CSS pixels.
function buttonFrame() {
  const v = plan.views[0];
  const r = board.getBoundingClientRect();
  return { left: r.left, top: r.top, scale: r.width / v.region.width, region: v.region };
}

// "Swipe to steer" on a touch screen; with a keyboard the keys, shortened where they do not fit.
function chooseHint() {
  hints.touch.hidden = !coarse;
  hints.keys.hidden = coarse;
  hints.short.hidden = true;
  if (!coarse && hints.keys.offsetWidth > plan.bar.width) {
    hints.keys.hidden = true;
    hints.short.hidden = false;
  }
}

function onResize() {
  if (resizeQueued) return;
  resizeQueued = true;
  requestAnimationFrame(() => {  // once per burst of resize events, not a loop
    resizeQueued = false;
    layout();
  });
}

// A change of pixel ratio alone (zoom, another screen) need not come with a resize event.
function watchRatio() {
  const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener('change', () => {
    onResize();
    watchRatio();
  }, { once: true });
}

// --- The screen stays on during play ---------------------------------------------------------

const screenLock = { want: false, held: null, requests: 0 };

function holdScreen(want) {
  if (want === screenLock.want) return;
  screenLock.want = want;
  if (!want) {
    if (screenLock.held) screenLock.held.release().catch(() => {});
    screenLock.held = null;
    return;
  }
  if (!navigator.wakeLock) return;
  ++screenLock.requests;
  navigator.wakeLock.request('screen').then((lock) => {
    if (!screenLock.want) {
      lock.release().catch(() => {});
      return;
    }
    screenLock.held = lock;
    lock.addEventListener('release', () => {
      if (screenLock.held === lock) screenLock.held = null;
    });
  }).catch(() => {});  // refused (battery saver, a hidden tab): the screen may dim
}

// --- Events ----------------------------------------------------------------------------------

const gameRunning = () => !buttons[QUIT].hidden;  // Quit shows from Start until game over

function afterEvent() {
  const M = wasm.M;
  playCues();
  paint(false);
  syncButtons(roomNow, coarse);
  const paused = follow();
  holdScreen(M._sw_playing() === 1);
  const running = gameRunning();
  if (pauseEnabled !== running) pauseButton.disabled = !(pauseEnabled = running);
  const caption = paused ? 'Resume' : 'Pause';
  if (pauseCaption !== caption) pauseButton.textContent = pauseCaption = caption;
  if (wake) clearTimeout(wake);
  wake = 0;
  const delay = M._sw_wake_delay(now());
  if (delay >= 0) wake = setTimeout(onWake, delay);
  schedulePads();
}

function onWake() {
  const begun = performance.now();
  wake = 0;
  ++stats.wakes;
  wasm.M._sw_wake(now());
  afterEvent();
  const spent = performance.now() - begun;
  stats.wakeMs += spent;
  if (spent > stats.wakeMaxMs) stats.wakeMaxMs = spent;
}

function click(b) {
  startSound();
  if (buttons[b].hidden) return;  // the model ignores it too; a hidden button is not clickable
  wasm.M._sw_click(b, now());
  afterEvent();
}

function key(code, shift) {
  wasm.M._sw_key(code, shift, now());
  afterEvent();
}

function mute() {
  const off = toggleMute();
  soundButton.textContent = off ? 'Sound off' : 'Sound on';
  soundButton.setAttribute('aria-pressed', off ? 'false' : 'true');
}

// Out of sight or out of focus, a game in play pauses as F12 pauses it; F12 or P resumes it.
function onAway() {
  wasm.M._sw_away(now());
  afterEvent();
}

// --- Start -----------------------------------------------------------------------------------

function seedWords() {
  const words = new Uint32Array(2);
  if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(words);
  else words[0] = Date.now() >>> 0, words[1] = (Math.random() * 4294967296) >>> 0;
  return words;
}

function start(module) {
  attach(module);
  const M = wasm.M;
  if (M._sw_client_width() !== CLIENT.width || M._sw_client_height() !== CLIENT.height ||
      M._sw_twips_per_pixel() !== CLIENT.twips) {
    throw new Error('the game file\'s client area is not the page\'s');
  }
  makeArt();
  const seed = seedWords();
  M._sw_init(seed[0], seed[1]);
  origin = performance.now();
  started = true;
  layout();
  syncButtons(roomNow, coarse);
  afterEvent();
  stats.firstFrame = performance.now();  // ms since the page began to load
  if (!buttons[0].hidden) buttons[0].focus();

  buttons.forEach((el, b) => el.addEventListener('click', () => click(b)));
  pauseButton.addEventListener('click', () => { startSound(); key(KEY.f12, 0); });
  soundButton.addEventListener('click', () => { startSound(); mute(); });
  installInput({ key, click, mute, activated: startSound, playing: () => M._sw_playing() === 1 });
  window.addEventListener('blur', onAway);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) onAway();
  });
  for (const c of [board, legend]) c.addEventListener('mousedown', (e) => e.preventDefault());

  // For the page's tests: what the game shows and how hard the page works.
  window.spookwick = {
    state() {
      M._sw_state();
      const s = out(), a = wasm.i32;
      return {
        score: a[s + STATE.score], lives: a[s + STATE.lives], paused: a[s + STATE.paused] === 1,
        now: a[s + STATE.now], dropped: a[s + STATE.dropped], realNow: Math.floor(now()),
        playing: M._sw_playing() === 1, wakes: stats.wakes, frames: drawStats.frames,
        pending: wake !== 0, firstFrame: stats.firstFrame, wakeMs: stats.wakeMs,
        wakeMaxMs: stats.wakeMaxMs, layouts: stats.layouts, split: plan.split,
        screenLock: { want: screenLock.want, held: screenLock.held !== null,
                      requests: screenLock.requests },
        pads: padInfo(), muted: muted(),
      };
    },
    sound: soundInfo,
  };
  document.documentElement.dataset.ready = '1';
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});  // online only, then
  }
}

function fail(message) {
  const p = document.getElementById('unsupported');
  p.textContent = message;
  p.hidden = false;
  board.hidden = legend.hidden = bar.hidden = true;
  document.getElementById('buttons').hidden = true;
  document.documentElement.dataset.ready = 'failed';
}

function load() {
  // The fonts first, so that the first frame's labels are drawn in them.
  const fontsReady = document.fonts
    ? Promise.all(['12px "Spookwick Sans"', 'bold 12px "Spookwick Sans"', 'bold 12px "Spookwick Heavy"']
        .map((f) => document.fonts.load(f))).catch(() => null)
    : Promise.resolve();
  const loader = document.createElement('script');
  loader.src = 'spookwick.js';
  loader.onerror = () => fail(GAME_FILE_FAILED);
  loader.onload = () => {
    // The toolkit's own account of a failed fetch or compile is for developers; the player is
    // told in the page's words.
    const quiet = () => {};
    SpookwickModule({ print: quiet, printErr: quiet, onAbort: quiet })
      .then((module) => fontsReady.then(() => {
        try {
          start(module);
        } catch (e) {
          console.error(e);
          fail(PAGE_FAILED);
        }
      }), () => fail(GAME_FILE_FAILED));
  };
  document.head.appendChild(loader);
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.Instance !== 'function') {
  document.getElementById('unsupported').hidden = false;
  board.hidden = legend.hidden = bar.hidden = true;
} else {
  layout();  // before the first frame, so that nothing moves when it comes
  window.addEventListener('resize', onResize);
  coarseQuery.addEventListener('change', onResize);
  watchRatio();
  load();
}
