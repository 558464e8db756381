// The player's input, handed to the model as the desktop hands on its keys: the keyboard, a swipe
// on a touch screen, and a gamepad. Each swipe or pad direction becomes exactly the key-down of
// the arrow key, so that the model sees one kind of steering whatever the device.

import { buttons, NEW_GAME, START } from './buttons.js';
import { wasm } from './wasm.js';

// The game's key codes, read from its module at start (the game's one table of them).
export const KEY = { left: 0, up: 0, right: 0, down: 0, f12: 0, other: 0 };
const ARROW_KEYS = { ArrowLeft: 'left', ArrowUp: 'up', ArrowRight: 'right', ArrowDown: 'down' };
const accessKeys = { s: 0, q: 1, n: 2 };
const SWIPE = 24;        // CSS pixels a finger travels before it steers
const DEAD_ZONE = 0.5;   // of the stick's travel
const IDLE_POLL_MS = 100;  // off play a pad is read this often: enough for A and Start

let hooks = null;

export function shiftState(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
}

// The game's key code. P and Pause pause as F12 does, since a desktop browser keeps F12 for
// itself. Other keys keep their legacy key codes, which are the game's own (letters 65..90).
function gameCode(e) {
  if (ARROW_KEYS[e.key]) return KEY[ARROW_KEYS[e.key]];
  if (e.key === 'Pause' || e.key === 'F12') return KEY.f12;
  if ((e.key === 'p' || e.key === 'P') && !e.ctrlKey) return KEY.f12;  // Ctrl+P stays the browser's
  const code = e.keyCode | 0;
  return code >= 1 && code <= 255 ? code : KEY.other;
}

function onKeyDown(e) {
  hooks.activated();
  if (e.isComposing) return;
  if (e.altKey && !e.ctrlKey && !e.metaKey) {
    // Access keys: Alt+S, Alt+Q, Alt+N press the button when it is shown.
    const b = accessKeys[e.key.toLowerCase()];
    if (b !== undefined) {
      e.preventDefault();
      hooks.click(b);
    }
    return;  // Alt with anything else is the browser's, as on the desktop it is the window's
  }
  if (e.metaKey) return;
  if ((e.code === 'KeyM' || e.key === 'm' || e.key === 'M') && !e.ctrlKey) {
    if (!e.repeat) hooks.mute();
    return;
  }
  if (e.key === 'Tab') return;  // moves the focus between the buttons
  const onButton = document.activeElement && document.activeElement.tagName === 'BUTTON';
  if (onButton && (e.key === ' ' || e.key === 'Enter')) return;  // presses the focused button
  const code = gameCode(e);
  if (code === KEY.f12 && e.repeat) {  // a held pause key pauses once
    e.preventDefault();
    return;
  }
  if (code === KEY.f12 || ARROW_KEYS[e.key] || e.key === ' ') e.preventDefault();  // no scroll
  hooks.key(code, shiftState(e));
}

// --- Touch: a swipe anywhere but on a button steers ------------------------------------------

const touch = { id: null, x: 0, y: 0, last: 0 };

function onPointerDown(e) {
  hooks.activated();
  if (e.target.closest && e.target.closest('button')) return;
  if (touch.id !== null && e.pointerId !== touch.id) return;  // one finger steers
  touch.id = e.pointerId;
  touch.x = e.clientX;
  touch.y = e.clientY;
  touch.last = 0;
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
  if (code === touch.last) return;
  touch.last = code;
  hooks.key(code, 0);
}

function onPointerEnd(e) {
  if (e.pointerId === touch.id) touch.id = null;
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
  if (direction && direction !== pad.direction) hooks.key(direction, 0);
  pad.direction = direction;
  if (start && !pad.start) hooks.key(KEY.f12, 0);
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

// `h`: { key(code, shift), click(button), mute(), activated(), playing() }.
export function installInput(h) {
  hooks = h;
  const M = wasm.M;
  Object.assign(KEY, { left: M._sw_key_left(), up: M._sw_key_up(), right: M._sw_key_right(),
                       down: M._sw_key_down(), f12: M._sw_key_f12(), other: M._sw_key_other() });
  window.addEventListener('keydown', onKeyDown, true);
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
