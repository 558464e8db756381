// The page's layout: the game's picture scaled to the screen, keeping its shape, with nothing
// off screen at any size or turn of the screen and nothing that scrolls.
//
// Most screens show the whole picture as the desktop does, with the bar (the key hint; on a
// touch screen also the pause and sound buttons) under it. A tall narrow screen would show the
// whole picture small: there the maze, with its score row and buttons, takes the full width, and
// the legend stands below it, never larger than the maze. A touch screen on its side gives the
// maze the height: the banner and the legend, smaller, stand in a column beside it with the bar.
// The arrangement is a pure function of the room, so it is known before the game file has
// loaded and the canvases have their size before the first frame.

import { CLIENT } from './records.js';

// Regions of the client area, in its pixels: the maze with the banner, the score row and the
// buttons; and the legend (objects, their effects and the pause key) to its right.
export const WHOLE = Object.freeze({ x: 0, y: 0, width: CLIENT.width, height: CLIENT.height });
export const MAZE = Object.freeze({ x: 0, y: 0, width: 944, height: CLIENT.height });
export const LEGEND = Object.freeze({ x: 944, y: 0, width: CLIENT.width - 944, height: 592 });
// The maze's walls with the score row and its buttons under them; the title banner above them.
export const FIELD = Object.freeze({ x: 8, y: 98, width: 936, height: CLIENT.height - 98 });
export const BANNER = Object.freeze({ x: 0, y: 0, width: 944, height: 96 });
const ROW_TOP = 592;     // the score row's buttons' top, in the client area

const FINE_BAR = 22;     // the key hint's line
const COARSE_BAR = 56;   // finger-sized buttons and the hint
const FINGER = 44;       // a finger-sized button's height, from its place down
const OVERHANG = 48;     // room under the maze for finger-sized buttons below its score row
const LEAST_LEGEND = 0.6;  // the legend at least this much of the maze's scale
const SPLIT_GAIN = 1.1;    // the split layout only when it makes the maze this much larger
const SIDE_GAIN = 1.05;    // the side layout only when it makes the maze this much larger
const COLUMN = 160;        // the least width of the column beside the maze
const BUTTON_ROW = 156;    // the width the pause and sound buttons take side by side
const GAP = 8;
const ASIDE = 24;          // between the field and the column, for its buttons' finger size

// `room`: { left, top, width, height } in CSS pixels (the window less the safe-area insets).
// Gives { split, views: [{ region, left, top, width, height, scale }], bar: { left, top, width,
// height, side } }, all in CSS pixels. A region may have panes (see side()).
export function arrange(room, coarse) {
  const barH = coarse ? COARSE_BAR : FINE_BAR;
  const w = Math.max(1, room.width), h = Math.max(1, room.height);
  const overhang = coarse ? OVERHANG : 0;
  const whole = Math.max(0.05, Math.min(w / WHOLE.width, (h - barH - overhang) / WHOLE.height));

  if (coarse && w > h) {
    const plan = side(room, w, h, whole);
    if (plan) return plan;
  }
  // Upright: the bar has a second line, for the word that a turn gives a bigger maze.
  const splitBar = coarse ? barH + FINE_BAR : barH;
  const extra = splitBar + overhang;
  const maze = Math.min(w / MAZE.width, (h - extra) / (MAZE.height + LEAST_LEGEND * LEGEND.height));
  if (h > w && maze > SPLIT_GAIN * whole) {
    const legend = Math.min(maze, w / LEGEND.width, (h - extra - MAZE.height * maze) / LEGEND.height);
    const mazeH = MAZE.height * maze, legendH = LEGEND.height * legend;
    const top = room.top + (h - (mazeH + extra + legendH)) / 2;
    const legendTop = top + mazeH + overhang;
    const views = [
      view(MAZE, room.left + (w - MAZE.width * maze) / 2, top, maze),
      view(LEGEND, room.left + (w - LEGEND.width * legend) / 2, legendTop, legend),
    ];
    return { split: true, views,
             bar: { left: room.left, top: legendTop + legendH, width: w, height: splitBar, side: false } };
  }
  const pictureW = WHOLE.width * whole, pictureH = WHOLE.height * whole;
  const extraBelow = barH + overhang;
  const left = room.left + (w - pictureW) / 2, top = room.top + (h - extraBelow - pictureH) / 2;
  return { split: false, views: [view(WHOLE, left, top, whole)],
           bar: { left: room.left, top: top + pictureH + overhang, width: w, height: barH,
                  side: false } };
}

// A touch screen on its side: one view, the field (the walls and the score row) as large as the
// height allows with room under the score row for its finger-sized buttons, and beside it a
// column: the banner, the legend and the bar (the pause and sound buttons and the hint). The
// view's region is the client area seen at the field's scale, so that the buttons placed on the
// maze stand where the game puts them; the banner and the legend are panes drawn into it at
// their own scale. Null where this would not make the maze larger than the whole picture does.
function side(room, w, h, whole) {
  const scale = Math.min((h - FINGER) / (ROW_TOP - FIELD.y), h / FIELD.height,
                         (w - COLUMN - ASIDE) / FIELD.width);
  if (!(scale > SIDE_GAIN * whole)) return null;
  const fieldW = FIELD.width * scale;
  const column = w - fieldW - ASIDE;
  // The pause and sound buttons side by side where the column is wide enough, else one above
  // the other; the hint under them.
  const barH = (column >= BUTTON_ROW ? FINGER : 2 * FINGER + GAP) + GAP + FINE_BAR;
  const bannerK = column / BANNER.width;
  const legendK = Math.min(scale, column / LEGEND.width,
                           (h - BANNER.height * bannerK - barH - 2 * GAP) / LEGEND.height);
  const legendH = LEGEND.height * legendK;
  const bannerH = BANNER.height * bannerK;
  const columnH = bannerH + GAP + legendH + GAP + barH;
  const left = room.left + (w - fieldW - ASIDE - column) / 2;
  const fieldH = FIELD.height * scale;
  const top = room.top + Math.max(0, (h - Math.max(fieldH, (ROW_TOP - FIELD.y) * scale + FINGER)) / 2);
  const columnTop = room.top + (h - columnH) / 2;
  // The region: client pixels at the field's scale, the field where the canvas shows it.
  const width = (fieldW + ASIDE + column) / scale, height = h / scale;
  const region = { x: FIELD.x, y: FIELD.y - (top - room.top) / scale, width, height };
  const at = (x, y) => ({ x: region.x + (x - left) / scale, y: region.y + (y - room.top) / scale });
  const pane = (src, x, y, k) => ({ src, dst: { ...at(x, y), width: src.width * k / scale,
                                                height: src.height * k / scale } });
  const columnLeft = left + fieldW + ASIDE;
  region.panes = [
    pane(FIELD, left, top, scale),
    pane(BANNER, columnLeft, columnTop, bannerK),
    pane(LEGEND, columnLeft + (column - LEGEND.width * legendK) / 2, columnTop + bannerH + GAP, legendK),
  ];
  const v = { region, left, top: room.top, width: width * scale, height: h, scale };
  return { split: false, side: true, views: [v],
           bar: { left: columnLeft, top: columnTop + bannerH + legendH + 2 * GAP, width: column,
                  height: barH, side: true } };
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
