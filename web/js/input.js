// The player's input, turned into the game's vocabulary and handed to the game session, which
// decides what it does: the keyboard (a key's code, its shift keys and whether it repeats), a
// swipe on a touch screen and a gamepad. Each swipe or pad direction becomes exactly the key-down
// of the arrow key, so that the model sees one kind of steering whatever the device.

import { buttons, NEW_GAME, START } from './buttons.js';
import { KEY } from './records.js';

const ARROWS = { ArrowLeft: 'left', ArrowUp: 'up', ArrowRight: 'right', ArrowDown: 'down' };
const NAMED = { Tab: 'tab', Enter: 'enter', NumpadEnter: 'enter', Pause: 'pause', Escape: 'escape',
                Space: 'space' };
const SWIPE = 24;        // CSS pixels a finger travels before it steers
const DEAD_ZONE = 0.5;   // of the stick's travel
const IDLE_POLL_MS = 100;  // off play a pad is read this often: enough for A and Start

let hooks = null;

export function shiftState(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
}

// The game's code for a key: letters and digits by the key's place (so that M, P and the access
// keys are where the keyboard prints them whatever the layout), the arrows, the function keys and
// the keys the session knows by name; any other key keeps its legacy key code, which is the
// game's own, else it is some other key.
export function gameCode(e) {
  const c = e.code || '';
  if (ARROWS[c] || ARROWS[e.key]) return KEY[ARROWS[c] || ARROWS[e.key]];
  if (/^Key[A-Z]$/.test(c)) return c.charCodeAt(3);
  if (/^Digit[0-9]$/.test(c)) return c.charCodeAt(5);
  const f = /^F([0-9]+)$/.exec(e.key) || /^F([0-9]+)$/.exec(c);
  if (f && Number(f[1]) >= 1 && Number(f[1]) <= 24) return KEY.f1 + Number(f[1]) - 1;
  if (NAMED[c]) return KEY[NAMED[c]];
  if (e.key === ' ') return KEY.space;
  if (NAMED[e.key]) return KEY[NAMED[e.key]];
  if (e.key && e.key.length === 1 && /[a-z]/i.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
  const code = e.keyCode | 0;
  return code >= 1 && code <= 255 ? code : KEY.other;
}

// Every key goes to the session; what it leaves to the platform (the browser's own shortcuts)
// keeps the browser's default, the rest is the game's.
function onKeyDown(e) {
  hooks.activated();
  if (e.isComposing || e.metaKey) return;  // the system's and the input method's
  const platformToo = hooks.key(gameCode(e), shiftState(e), e.repeat);
  if (!platformToo) e.preventDefault();
}

// --- Touch: a swipe anywhere steers, also one that starts on a button -----------------------

const touch = { id: null, x: 0, y: 0, last: 0, button: null, swiped: false };

function onPointerDown(e) {
  hooks.activated();
  if (touch.id !== null && e.pointerId !== touch.id) return;  // one finger steers
  touch.id = e.pointerId;
  touch.x = e.clientX;
  touch.y = e.clientY;
  touch.last = 0;
  touch.swiped = false;
  touch.button = e.target.closest ? e.target.closest('button') : null;
}

// A swipe that began on a button does not press it: the click that ends it is swallowed.
function onClickCapture(e) {
  if (!touch.swiped || !touch.button) return;
  if (e.target.closest && e.target.closest('button') === touch.button) {
    e.preventDefault();
    e.stopImmediatePropagation();
  }
  touch.button = null;
  touch.swiped = false;
}

// Past SWIPE pixels the stronger axis names the direction; the finger may then turn and steer
// again from where it is, without lifting.
function onPointerMove(e) {
  if (e.pointerId !== touch.id) return;
  const dx = e.clientX - touch.x, dy = e.clientY - touch.y;
  if (Math.max(Math.abs(dx), Math.abs(dy)) < SWIPE) return;
  const code = Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? KEY.left : KEY.right)
                                           : (dy < 0 ? KEY.up : KEY.down);
  touch.x = e.clientX;
  touch.y = e.clientY;
  touch.swiped = true;
  if (code === touch.last) return;
  touch.last = code;
  hooks.key(code, 0, false);
}

function onPointerEnd(e) {
  if (e.pointerId !== touch.id) return;
  touch.id = null;
  // The click, if any, follows at once; after it a swipe is forgotten.
  if (touch.swiped) setTimeout(() => { touch.swiped = false; touch.button = null; }, 0);
}

// --- Gamepads, standard mapping ------------------------------------------------------------

const STANDARD = { a: 0, start: 9, up: 12, down: 13, left: 14, right: 15 };
const pad = { connected: 0, timer: 0, frame: 0, direction: 0, start: false, a: false, polls: 0 };

const pressed = (gp, i) => !!(gp.buttons[i] && gp.buttons[i].pressed);

function padDirection(gp) {
  if (pressed(gp, STANDARD.left)) return KEY.left;
  if (pressed(gp, STANDARD.right)) return KEY.right;
  if (pressed(gp, STANDARD.up)) return KEY.up;
  if (pressed(gp, STANDARD.down)) return KEY.down;
  const x = gp.axes[0] || 0, y = gp.axes[1] || 0;
  if (Math.max(Math.abs(x), Math.abs(y)) < DEAD_ZONE) return 0;
  return Math.abs(x) > Math.abs(y) ? (x < 0 ? KEY.left : KEY.right)
                                   : (y < 0 ? KEY.up : KEY.down);
}

// Reads every pad; acts on what changed since the last reading: a new direction steers, Start
// pressed pauses or resumes, A pressed presses Start or New game, whichever is shown.
function pollPads() {
  pad.timer = pad.frame = 0;
  ++pad.polls;
  let direction = 0, start = false, a = false;
  for (const gp of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (!gp || !gp.connected || gp.mapping !== 'standard') continue;
    direction = direction || padDirection(gp);
    start = start || pressed(gp, STANDARD.start);
    a = a || pressed(gp, STANDARD.a);
  }
  if (direction && direction !== pad.direction) hooks.key(direction, 0, false);
  pad.direction = direction;
  if (start && !pad.start) hooks.key(KEY.f12, 0, false);
  pad.start = start;
  if (a && !pad.a) {
    if (!buttons[START].hidden) hooks.click(START);
    else if (!buttons[NEW_GAME].hidden) hooks.click(NEW_GAME);
  }
  pad.a = a;
  schedulePads();
}

// Called after every event. With no pad connected nothing is scheduled; in play a pad is read
// every frame, on the still screens (title, countdown, pause, game over) only often enough for
// A and Start, which start, resume and set up the games there.
export function schedulePads() {
  if (!pad.connected || pad.timer || pad.frame) return;
  if (hooks.playing()) pad.frame = requestAnimationFrame(pollPads);
  else pad.timer = setTimeout(pollPads, IDLE_POLL_MS);
}

function countPads() {
  const pads = navigator.getGamepads ? [...navigator.getGamepads()] : [];
  pad.connected = pads.filter((gp) => gp && gp.connected).length;
  if (!pad.connected) {
    if (pad.timer) clearTimeout(pad.timer);
    if (pad.frame) cancelAnimationFrame(pad.frame);
    pad.timer = pad.frame = 0;
    pad.direction = 0;
    pad.start = pad.a = false;
  }
  schedulePads();
}

export const padInfo = () => ({ connected: pad.connected, polls: pad.polls,
                                pending: pad.timer !== 0 || pad.frame !== 0 });

// `h`: { key(code, shift, repeat) returning whether the platform may act on it too,
// click(button), activated(), playing() }.
export function installInput(h) {
  hooks = h;
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('click', onClickCapture, true);
  window.addEventListener('pointerdown', onPointerDown, true);  // keeps the focus where it is
  window.addEventListener('pointermove', onPointerMove, { passive: true });
  window.addEventListener('pointerup', onPointerEnd);
  window.addEventListener('pointercancel', onPointerEnd);
  window.addEventListener('gamepadconnected', countPads);
  window.addEventListener('gamepaddisconnected', countPads);
  // Scrolling, zooming, selecting and pulling to refresh are switched off in the page's style
  // (touch-action, user-select, overscroll-behavior), so no touch listener need block them.
  document.addEventListener('contextmenu', (e) => {
    if (!(e.target.closest && e.target.closest('button'))) e.preventDefault();
  });
  countPads();
}
