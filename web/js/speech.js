// What a screen reader follows of a game: score, lives, hi-score and the game's messages (the
// countdown, the pause, game over), mirrored into a visually hidden polite live region. Each is
// a node of its own that is written only when its text changes, so that a reader hears what
// changed and never a line per tick.

import { MESSAGE, SPEECH } from './records.js';
import { out, text, wasm } from './wasm.js';

const nodes = ['say-score', 'say-lives', 'say-high', 'say-message'].map((id) => document.getElementById(id));
const said = ['', '', '', ''];
const figures = [-1, -1, -1];
const messageState = [];  // visible, then the caption's length, for each message

function say(i, words) {
  if (said[i] === words) return;
  said[i] = words;
  nodes[i].textContent = words;
}

// Reads the model after an event; returns whether the game shows its pause message.
export function follow() {
  wasm.M._sw_speech();
  const o = out(), a = wasm.i32;
  const score = a[o + SPEECH.score], lives = a[o + SPEECH.lives], high = a[o + SPEECH.hiscore];
  if (score !== figures[0]) say(0, `Score: ${figures[0] = score}`);
  if (lives !== figures[1]) say(1, `Lives: ${figures[1] = lives}`);
  if (high !== figures[2]) say(2, `Hi-score: ${figures[2] = high}`);
  // The messages are read back only when one of them shows, hides or changes length; the
  // countdown's digits are one character each, so its caption is read while it shows.
  let changed = false, paused = false;
  const first = o + SPEECH.size;
  for (let m = 0; m < 3; ++m) {
    const r = first + MESSAGE.size * m;
    const visible = a[r + MESSAGE.visible], length = a[r + MESSAGE.textLength];
    if (m === 1) paused = visible === 1;
    if (messageState[2 * m] !== visible || messageState[2 * m + 1] !== length || (m === 0 && visible)) {
      messageState[2 * m] = visible;
      messageState[2 * m + 1] = length;
      changed = true;
    }
  }
  if (changed) {
    const words = [];
    for (let m = 0; m < 3; ++m) {
      const r = first + MESSAGE.size * m;
      if (a[r + MESSAGE.visible]) words.push(text(a[r + MESSAGE.textAt], a[r + MESSAGE.textLength]));
    }
    say(3, words.join(' '));
  }
  return paused;
}
