// The model's three push buttons (Start, Quit, New game) as HTML buttons in step with it: their
// captions, faces and places, shown and hidden as the model shows and hides them. On a touch
// screen each is at least 44 x 44 CSS pixels, grown from where the game puts it.

import { BUTTON, BUTTON_CHANGE, CLIENT } from './records.js';
import { hex, read, text, wasm } from './wasm.js';

export const buttons = ['Cmdstart', 'Cmdquit', 'Cmdnew'].map((id) => document.getElementById(id));
export const START = 0, QUIT = 1, NEW_GAME = 2;
const FINGER = 44;  // CSS pixels: the least a finger hits reliably
let focusLocked = false;  // a game runs: no button takes the focus

// The model's caption marks the access key with '&': it is underlined.
function setCaption(button, caption) {
  if (button.dataset.caption === caption) return;
  button.dataset.caption = caption;
  button.textContent = '';
  const amp = caption.indexOf('&');
  if (amp < 0 || amp + 1 >= caption.length) {
    button.textContent = caption.replace('&', '');
    return;
  }
  button.append(caption.slice(0, amp));
  const u = document.createElement('u');
  u.textContent = caption[amp + 1];
  button.append(u, caption.slice(amp + 2));
}

// Places the buttons over the view that shows them: `frame` maps the client area's pixel
// (x, y) to CSS pixels frame.left + (x - frame.region.x) * frame.scale, and so on; `bounds` is
// the room they must stay in (CSS pixels), `coarse` whether fingers press them. Given a `slot`
// ({ left, top, width, height }, CSS pixels), Quit and New game stand in its middle instead of
// on the score row.
export function placeButtons(frame, bounds, coarse, slot = null) {
  const o = read(wasm.M._sw_buttons()), a = wasm.i32;
  const twip = CLIENT.twips, s = frame.scale;
  for (let b = 0; b < 3; ++b) {
    const r = o + BUTTON.size * b;
    const el = buttons[b];
    // Whole pixels of the client area, as the desktop places its widgets.
    const x0 = Math.floor(a[r + BUTTON.left] / twip), y0 = Math.floor(a[r + BUTTON.top] / twip);
    const x1 = Math.ceil((a[r + BUTTON.left] + a[r + BUTTON.width]) / twip);
    const y1 = Math.ceil((a[r + BUTTON.top] + a[r + BUTTON.height]) / twip);
    const left = frame.left + (x0 - frame.region.x) * s, top = frame.top + (y0 - frame.region.y) * s;
    const width = (x1 - x0) * s, height = (y1 - y0) * s;
    el.style.backgroundColor = hex(a[r + BUTTON.face]);
    el.style.fontSize = (coarse ? Math.max(16, 11 * s) : 11 * s) + 'px';
    el.style.borderWidth = (coarse ? 2 : Math.max(1, Math.round(2 * s))) + 'px';
    el.style.padding = coarse ? '0 12px' : `0 0 ${2 * s}px ${2 * s}px`;
    el.style.minWidth = el.style.minHeight = coarse ? FINGER + 'px' : '';
    el.style.width = coarse ? 'auto' : width + 'px';
    el.style.height = coarse ? Math.max(FINGER, height) + 'px' : height + 'px';
    el.dataset.place = `${left + width / 2} ${top} ${top + height}`;
    el.style.left = left + 'px';
    el.style.top = top + 'px';
    if (slot && b !== START) {
      el.style.height = Math.max(FINGER, slot.height) + 'px';
      el.dataset.place = `${slot.left + slot.width / 2} ${slot.top} ${slot.top + slot.height}`;
    }
  }
  if (coarse) for (const el of buttons) fit(el, bounds);
}

// A finger-sized button keeps the middle and the top the game gives it, inside the room: it
// grows downwards, so that Quit and New game, under the maze, leave the maze uncovered. One that
// the room's edge pushes aside would cover its neighbours on the score row: it stands under it.
function fit(el, bounds) {
  if (el.hidden || !el.dataset.place) return;
  const [cx, y, bottom] = el.dataset.place.split(' ').map(Number);
  const w = el.offsetWidth, h = el.offsetHeight;
  const left = Math.max(bounds.left, Math.min(bounds.left + bounds.width - w, cx - w / 2));
  const pushed = Math.abs(left - (cx - w / 2)) > 1;
  const top = Math.max(bounds.top, Math.min(bounds.top + bounds.height - h, pushed ? bottom : y));
  el.style.left = left + 'px';
  el.style.top = top + 'px';
}

// The buttons the event changed (`n` records from `first` on), in the session's order: shown
// before hidden, so that a focused button that hides hands the focus to one the same event has
// just shown. While a game runs (`gameHasFocus`) no button of the page holds the keyboard focus
// or takes it by Tab, so that Space and Enter press nothing; one pressed by the pointer or a tap
// hands the focus back to the game. Returns whether any button was shown or hidden.
export function syncButtons(first, n, gameHasFocus, bounds, coarse) {
  const a = wasm.i32;
  const focused = buttons.indexOf(document.activeElement);
  let changed = false;
  for (let r = first; r < first + n * BUTTON_CHANGE.size; r += BUTTON_CHANGE.size) {
    const el = buttons[a[r + BUTTON_CHANGE.which]], visible = a[r + BUTTON_CHANGE.visible] === 1;
    let refit = false;
    if (a[r + BUTTON_CHANGE.captionChanged]) {
      setCaption(el, text(a[r + BUTTON_CHANGE.textAt], a[r + BUTTON_CHANGE.textLength]));
      refit = true;
    }
    if (el.hidden === visible) {
      el.hidden = !visible;
      refit = changed = true;
    }
    if (refit && visible && coarse) fit(el, bounds);
  }
  if (gameHasFocus !== focusLocked) {
    focusLocked = gameHasFocus;
    for (const el of document.querySelectorAll('button')) el.tabIndex = gameHasFocus ? -1 : 0;
  }
  const active = document.activeElement;
  if (gameHasFocus) {
    if (active && active.tagName === 'BUTTON') active.blur();
    return changed;
  }
  const shown = buttons.findIndex((el) => !el.hidden);
  if (focused >= 0 && buttons[focused].hidden && shown >= 0) buttons[shown].focus();
  return changed;
}
