// The page's layout: the game's picture scaled to the screen, keeping its shape, with nothing
// off screen at any size or turn of the screen and nothing that scrolls.
//
// Most screens show the whole picture as the desktop does, with the bar (the key hint; on a
// touch screen also the pause and sound buttons) under it or, where the screen is wide and low,
// beside it. A tall narrow screen would show the whole picture small: there the maze, with its
// score row and buttons, takes the full width, and the legend stands below it, scaled to fit the
// rest. The arrangement is a pure function of the room, so it is known before the game file has
// loaded and the canvases have their size before the first frame.

import { CLIENT } from './records.js';

// Regions of the client area, in its pixels: the maze with the banner, the score row and the
// buttons; and the legend (objects, their effects and the pause key) to its right.
export const WHOLE = Object.freeze({ x: 0, y: 0, width: CLIENT.width, height: CLIENT.height });
export const MAZE = Object.freeze({ x: 0, y: 0, width: 944, height: CLIENT.height });
export const LEGEND = Object.freeze({ x: 944, y: 0, width: CLIENT.width - 944, height: 592 });

const FINE_BAR = 22;     // the key hint's line
const COARSE_BAR = 56;   // finger-sized buttons and the hint
const SIDE_BAR = 120;    // the bar as a column beside the picture
const OVERHANG = 32;     // room under the maze for finger-sized buttons on its score row
const LEAST_LEGEND = 0.6;  // the legend at least this much of the maze's scale
const SPLIT_GAIN = 1.1;    // the split layout only when it makes the maze this much larger

// `room`: { left, top, width, height } in CSS pixels (the window less the safe-area insets).
// Gives { split, views: [{ region, left, top, width, height, scale }], bar: { left, top, width,
// height, side } }, all in CSS pixels.
export function arrange(room, coarse) {
  const barH = coarse ? COARSE_BAR : FINE_BAR;
  const w = Math.max(1, room.width), h = Math.max(1, room.height);
  const overhang = coarse ? OVERHANG : 0;
  const below = Math.max(0.05, Math.min(w / WHOLE.width, (h - barH - overhang) / WHOLE.height));
  const beside = coarse ? Math.min((w - SIDE_BAR) / WHOLE.width, (h - overhang) / WHOLE.height) : 0;
  const whole = Math.max(below, beside);

  const extra = barH + overhang;
  const maze = Math.min(w / MAZE.width, (h - extra) / (MAZE.height + LEAST_LEGEND * LEGEND.height));
  if (h > w && maze > SPLIT_GAIN * whole) {
    const legend = Math.min(w / LEGEND.width, (h - extra - MAZE.height * maze) / LEGEND.height);
    const mazeH = MAZE.height * maze, legendH = LEGEND.height * legend;
    const top = room.top + (h - (mazeH + extra + legendH)) / 2;
    const legendTop = top + mazeH + overhang;
    const views = [
      view(MAZE, room.left + (w - MAZE.width * maze) / 2, top, maze),
      view(LEGEND, room.left + (w - LEGEND.width * legend) / 2, legendTop, legend),
    ];
    return { split: true, views,
             bar: { left: room.left, top: legendTop + legendH, width: w, height: barH, side: false } };
  }
  if (beside > below) {
    const pictureW = WHOLE.width * beside, pictureH = WHOLE.height * beside;
    const left = room.left + (w - SIDE_BAR - pictureW) / 2;
    const top = room.top + (h - overhang - pictureH) / 2;
    return { split: false, views: [view(WHOLE, left, top, beside)],
             bar: { left: left + pictureW, top: room.top, width: SIDE_BAR, height: h, side: true } };
  }
  const pictureW = WHOLE.width * below, pictureH = WHOLE.height * below;
  const left = room.left + (w - pictureW) / 2, top = room.top + (h - extra - pictureH) / 2;
  return { split: false, views: [view(WHOLE, left, top, below)],
           bar: { left: room.left, top: top + pictureH + overhang, width: w, height: barH,
                  side: false } };
}

function view(region, left, top, scale) {
  return { region, left, top, width: region.width * scale, height: region.height * scale, scale };
}

// The room: the window less the insets a notched phone asks the page to keep clear (read from
// a probe styled with env(safe-area-inset-*)).
export function room(probe) {
  const s = getComputedStyle(probe);
  const px = (v) => parseFloat(v) || 0;
  const left = px(s.paddingLeft), right = px(s.paddingRight);
  const top = px(s.paddingTop), bottom = px(s.paddingBottom);
  return { left, top, width: window.innerWidth - left - right,
           height: window.innerHeight - top - bottom };
}

// Rounds a CSS length to whole device pixels.
export const snap = (v, ratio) => Math.round(v * ratio) / ratio;
