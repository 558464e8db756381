// What a screen reader follows of a game, as the game session tells it: the figures the board
// shows, each with its name ("Score: 10"), to be read when the reader looks, and the moments of a
// game (the countdown, pause and resume, a life lost, game over, a new hi-score, the score at a
// calm pace) announced as they happen, in a visually hidden polite live region. Nothing is said
// while nothing happens.

import { TEXT } from './records.js';
import { text, wasm } from './wasm.js';

const figureNodes = ['say-score', 'say-lives', 'say-high'].map((id) => document.getElementById(id));
const message = document.getElementById('say-message');
const figures = ['', '', ''];
let saidLast = '';

// The figures stand in the live region to be read, but a change of theirs is no news: the
// session announces the score at its own pace.
for (const node of figureNodes) node.setAttribute('aria-live', 'off');

// Reads the speech of an answer: three figures from record `first` on, then `n` announcements.
export function follow(first, n) {
  const a = wasm.i32;
  for (let i = 0; i < 3; ++i) {
    const r = first + TEXT.size * i;
    const words = text(a[r + TEXT.textAt], a[r + TEXT.textLength]);
    if (words !== figures[i]) figureNodes[i].textContent = figures[i] = words;
  }
  if (!n) return;
  const said = [];
  for (let i = 3; i < 3 + n; ++i) {
    const r = first + TEXT.size * i;
    said.push(text(a[r + TEXT.textAt], a[r + TEXT.textLength]));
  }
  let words = said.join(' ');
  // The same news twice (two pauses) is news again: the region must change to be read.
  if (words === saidLast) words += '\u00a0';
  message.textContent = saidLast = words;
}

export const spoken = () => ({ figures: figures.slice(), message: saidLast.trim() });
