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

import { buttons, placeButtons, START, syncButtons } from './buttons.js';
import { buildCaches, drawStats, makeArt, makeView, paint, placeView, setViews } from './draw.js';
import { installInput, padInfo, schedulePads } from './input.js';
import { arrange, LEGEND, room, snap, WHOLE } from './layout.js';
import { ANSWER, BUTTON_CHANGE, CLIENT, CODE, CONTROL, KEY, ORDER, STATE, TEXT } from './records.js';
import { follow as speak, spoken } from './speech.js';
import { follow as hear, muted, playOrders, soundInfo, startSound } from './sound.js';
import { attach, count, read, text, wasm } from './wasm.js';

const GAME_FILE_FAILED = 'Spookwick could not start: its game file did not load. Reload the page.';
const PAGE_FAILED = 'Spookwick could not start: the page stopped on an error. Reload the page.';

const board = document.getElementById('board');
const legend = document.getElementById('legend');
const bar = document.getElementById('bar');
const pauseButton = document.getElementById('pause');
const soundButton = document.getElementById('sound');
const hints = { touch: document.getElementById('hint-touch'), keys: document.getElementById('hint-keys'),
                short: document.getElementById('hint-short') };
const unfold = document.getElementById('unfold');
const probe = document.getElementById('safe');
const coarseQuery = matchMedia('(pointer: coarse)');

const boardView = makeView(board, WHOLE);
const legendView = makeView(legend, LEGEND);
let plan = null, coarse = false;
let legendOpen = false;  // the folded legend opened over the maze
let roomNow = null;  // the room of the last layout
let pauseCaption = 'Pause', pauseEnabled = false;
let origin = 0;   // performance.now() at the game's time 0
let wake = 0;     // the pending timeout, 0 when none
let resizeQueued = false;
let started = false;
let phase = 0, running = false;  // as the last answer said
const stats = { wakes: 0, firstFrame: 0, wakeMs: 0, wakeMaxMs: 0, layouts: 0, calls: 0 };
const now = () => performance.now() - origin;

// --- Layout ----------------------------------------------------------------------------------

function layout() {
  ++stats.layouts;
  coarse = coarseQuery.matches;
  document.documentElement.classList.toggle('coarse', coarse);
  const ratio = window.devicePixelRatio || 1;
  roomNow = room(probe);
  plan = arrange(roomNow, coarse);
  if (legendOpen && !plan.fold) openLegend(false);  // turned: the legend is in view as it is
  const [first] = plan.views;
  const second = legendOpen ? plan.fold : plan.views[1];
  boardView.region = first.region;
  placeView(boardView, snap(first.left, ratio), snap(first.top, ratio), first.width, first.height, ratio);
  legend.hidden = !second;
  if (second) placeView(legendView, snap(second.left, ratio), snap(second.top, ratio), second.width,
                        second.height, ratio);
  unfold.hidden = !plan.fold;
  if (plan.fold) {
    const r = legend.style;
    Object.assign(unfold.style, { left: r.left, top: r.top, width: r.width, height: r.height });
  }
  const b = plan.bar;
  bar.classList.toggle('side', b.side);
  bar.classList.toggle('fold', !!plan.fold);
  Object.assign(bar.style, { left: b.left + 'px', top: b.top + 'px', width: b.width + 'px',
                             height: b.height + 'px' });
  chooseHint();
  document.documentElement.classList.add('laid');
  if (!started) return;
  setViews(second ? [boardView, legendView] : [boardView]);
  placeButtons(buttonFrame(), roomNow, coarse, plan.slot);
  buildCaches();
  paint();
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

// Does what the session answered to an event (`where`, as the event's call returned it), in the
// session's order: what the page does besides, the sounds, the buttons and the focus, what a
// screen reader is told, the frame, the next wake. Returns whether the key, if it was one, is
// also the browser's to act on.
function afterEvent(where, eventAt) {
  ++stats.calls;
  const o = read(where), a = wasm.i32;
  const field = (name) => a[o + ANSWER[name]];
  const actions = field('actions');
  phase = field('phase');
  running = field('gameHasFocus') === 1;
  const inPlay = phase === CODE.phase.play;
  if (actions & CODE.action.toggleFullScreen) toggleFullScreen();
  hear(inPlay, field('muted') === 1);
  let r = o + ANSWER.size;
  playOrders(r, field('orders'));
  r += ORDER.size * field('orders');
  syncButtons(r, field('buttons'), running, roomNow, coarse);
  r += BUTTON_CHANGE.size * field('buttons');
  speak(r, field('announcements'));
  r += TEXT.size * (3 + field('announcements'));
  if (actions & CODE.action.muteChanged) showMute(field('muted') === 1);
  const platformToo = field('platformToo') === 1;
  const delay = field('wakeDelay'), rebuild = field('rebuild') === 1, frameEnd = r + field('frame');
  holdScreen(inPlay);
  if (pauseEnabled !== running) pauseButton.disabled = !(pauseEnabled = running);
  const caption = phase === CODE.phase.paused ? 'Resume' : 'Pause';
  if (pauseCaption !== caption) pauseButton.textContent = pauseCaption = caption;
  // The frame last: a new cached picture asks the game file again, over the answer's records.
  if (rebuild) {
    buildCaches();
    paint();
  } else {
    paint(r, frameEnd);
  }
  if (wake) clearTimeout(wake);
  wake = 0;
  // The session's delay was counted from the event; the work since then is taken off.
  if (delay >= 0) wake = setTimeout(onWake, Math.max(0, delay - (now() - eventAt)));
  schedulePads();
  if (legendOpen && inPlay) setLegend(false);
  return platformToo;
}

function onWake() {
  const begun = performance.now();
  wake = 0;
  ++stats.wakes;
  const t = now();
  afterEvent(wasm.M._sw_wake(t), t);
  const spent = performance.now() - begun;
  stats.wakeMs += spent;
  if (spent > stats.wakeMaxMs) stats.wakeMaxMs = spent;
}

function click(b) {
  startSound();
  if (buttons[b].hidden) return;  // the model ignores it too; a hidden button is not clickable
  const t = now();
  afterEvent(wasm.M._sw_click(b, t), t);
}

function key(code, shift, repeat) {
  const t = now();
  return afterEvent(wasm.M._sw_key(code, shift, repeat ? 1 : 0, t), t);
}

function mute() {
  const t = now();
  afterEvent(wasm.M._sw_mute(t), t);
}

// The sound button is a toggle named "Sound", pressed while the sound is on; off, its word is
// struck through.
function showMute(off) {
  soundButton.textContent = 'Sound';
  soundButton.setAttribute('aria-pressed', off ? 'false' : 'true');
  soundButton.style.textDecoration = off ? 'line-through' : '';
}

function toggleFullScreen() {
  const d = document;
  if (d.fullscreenElement) {
    if (d.exitFullscreen) d.exitFullscreen().catch(() => {});
  } else if (d.documentElement.requestFullscreen) {
    d.documentElement.requestFullscreen().catch(() => {});
  }
}

// Out of sight or out of focus, a game pauses as F12 pauses it (at once in play, else as soon as
// play begins); back in front before then, nothing pauses. F12 or P resumes a paused game.
let away = false;
function lookAway(nowAway) {
  if (nowAway === away) return;
  away = nowAway;
  const t = now();
  afterEvent(nowAway ? wasm.M._sw_away(CODE.away.window, t) : wasm.M._sw_back(CODE.away.window, t), t);
}

// A phone on its side shows the legend small beside the maze; a tap opens it at the screen's
// height, over the column and the maze's right edge, and the game pauses as it does for the
// desktop's help. A tap folds it again (the player resumes as after any pause), and so do Start
// and a resumed game: the maze is the player's again.
function openLegend(open) {
  if (open === legendOpen) return;
  legendOpen = open;
  document.documentElement.classList.toggle('legend-open', open);
  unfold.setAttribute('aria-expanded', String(open));
  unfold.setAttribute('aria-label', open ? 'Legend, smaller' : 'Legend, larger');
  if (!started) return;
  const t = now();
  afterEvent(open ? wasm.M._sw_away(CODE.away.help, t) : wasm.M._sw_back(CODE.away.help, t), t);
}

// Opens or folds the legend and lays the page out for it (layout() itself, after a turn, folds
// it with openLegend alone).
function setLegend(open) {
  openLegend(open);
  layout();
}

// The key hint, from the game's list of controls: all of it, and the steering, pause and sound
// alone where the whole does not fit.
function writeHints() {
  const o = read(wasm.M._sw_controls()), a = wasm.i32;
  const all = [], brief = [];
  for (let r = o; r < o + count(); r += CONTROL.size) {
    const words = text(a[r + CONTROL.textAt], a[r + CONTROL.textLength]);
    if (!words) continue;
    all.push(words);
    const action = a[r + CONTROL.action];
    if (action === CODE.control.steer || action === CODE.control.pause ||
        action === CODE.control.mute) brief.push(words);
  }
  hints.keys.textContent = all.join(' \u00b7 ');
  hints.short.textContent = brief.join(' \u00b7 ');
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
  writeHints();
  showMute(false);
  layout();
  afterEvent(M._sw_answer(), 0);  // the session's first answer: every button, the first frame
  stats.firstFrame = performance.now();  // ms since the page began to load
  if (!buttons[0].hidden) buttons[0].focus();

  buttons.forEach((el, b) => el.addEventListener('click', () => {
    if (b === START && legendOpen) setLegend(false);
    click(b);
  }));
  unfold.addEventListener('click', () => { startSound(); setLegend(!legendOpen); });
  pauseButton.addEventListener('click', () => { startSound(); key(KEY.f12, 0, false); });
  soundButton.addEventListener('click', () => { startSound(); mute(); });
  installInput({ key, click, activated: startSound, playing: () => phase === CODE.phase.play });
  window.addEventListener('blur', () => lookAway(true));
  window.addEventListener('focus', () => lookAway(document.hidden));
  document.addEventListener('visibilitychange', () => {
    lookAway(document.hidden || !document.hasFocus());
  });
  for (const c of [board, legend, unfold]) c.addEventListener('mousedown', (e) => e.preventDefault());

  // For the page's tests: what the game shows and how hard the page works.
  window.spookwick = {
    state() {
      const s = read(M._sw_state()), a = wasm.i32;
      return {
        score: a[s + STATE.score], lives: a[s + STATE.lives], paused: a[s + STATE.paused] === 1,
        now: a[s + STATE.now], dropped: a[s + STATE.dropped], realNow: Math.floor(now()),
        playing: phase === CODE.phase.play, running, away, calls: stats.calls,
        phase: Object.keys(CODE.phase).find((k) => CODE.phase[k] === phase),
        speech: spoken(), wakes: stats.wakes, frames: drawStats.frames,
        pending: wake !== 0, firstFrame: stats.firstFrame, wakeMs: stats.wakeMs,
        wakeMaxMs: stats.wakeMaxMs, layouts: stats.layouts, split: plan.split, legendOpen,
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
