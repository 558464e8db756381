// The page's layout: the game's picture scaled to the screen, keeping its shape, with nothing
// off screen at any size or turn of the screen and nothing that scrolls.
//
// Most screens show the whole picture as the desktop does, with the bar (the key hint; on a
// touch screen also the pause and sound buttons) under it. A tall narrow screen would show the
// whole picture small: there the maze, with its score row and buttons, takes the full width, and
// the legend stands below it, never larger than the maze. A touch screen on its side gives the
// maze the height: the banner, the legend (small, opened by a tap where it must be small) and the
// bar with every button but Start stand in a column beside it.
// The arrangement is a pure function of the room, so it is known before the game file has
// loaded and the canvases have their size before the first frame.

import { CLIENT } from './records.js';

// Regions of the client area, in its pixels: the maze with the banner, the score row and the
// buttons; and the legend (objects, their effects and the pause key) to its right.
export const WHOLE = Object.freeze({ x: 0, y: 0, width: CLIENT.width, height: CLIENT.height });
export const MAZE = Object.freeze({ x: 0, y: 0, width: 944, height: CLIENT.height });
export const LEGEND = Object.freeze({ x: 944, y: 0, width: CLIENT.width - 944, height: 592 });
// The title banner above the maze.
export const BANNER = Object.freeze({ x: 0, y: 0, width: 944, height: 96 });
// On a touch screen on its side: the walls with the score row's labels under them.
export const WALLS = Object.freeze({ x: 12, y: 100, width: 928, height: 519 });

const FINE_BAR = 22;     // the key hint's line
const COARSE_BAR = 56;   // finger-sized buttons and the hint
const FINGER = 44;       // a finger-sized button's height
const OVERHANG = 48;     // room under the maze for finger-sized buttons below its score row
const LEAST_LEGEND = 0.6;  // the legend at least this much of the maze's scale
const SPLIT_GAIN = 1.1;    // the split layout only when it makes the maze this much larger
const SIDE_GAIN = 1.05;    // the side layout only when it makes the maze this much larger
const COLUMN = 128;        // the least width of the column beside the maze: two buttons
const FOLD_GAIN = 1.25;    // the legend folds where opening it makes it this much larger
const GAP = 8;
const ASIDE = 8;           // between the maze and the column
const EDGE = 4;            // between the column and the screen's edge

// `room`: { left, top, width, height } in CSS pixels (the window less the safe-area insets).
// Gives { split, views: [{ region, left, top, width, height, scale }], bar: { left, top, width,
// height, side } }, all in CSS pixels. A region may have panes; on a touch screen on its side the
// plan has `side`, the `field` the walls are drawn in, the `slot` of Quit and New game, and
// `fold`, the legend's open view, or null where it is not folded (see side()).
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

// A touch screen on its side gives the maze the height: its view shows the walls with the score
// row under them (WALLS) as large as the height allows, and the banner as a pane in the column
// beside it. The column holds, from the top, the banner, the legend in a view of its own, and the
// bar: the pause and sound buttons on a line, under them the place of the score row's buttons
// (Quit or New game, which stand here and never under the maze), and the hint. Where the column
// is too narrow for the legend at a readable size it shows the legend small, and one tap opens it
// at the height of the screen (`fold`: the open view, over the column and the maze's right edge).
// The board's region is the client area seen at the maze's scale, so that Start, in the pen,
// stands where the game puts it. Null where this would not make the maze larger than the whole
// picture does.
function side(room, w, h, whole) {
  const barH = FINGER + GAP + FINGER + GAP + FINE_BAR;
  const aside = w - ASIDE - EDGE;  // the maze's width and the column's
  const most = Math.min(h / WALLS.height, (aside - COLUMN) / WALLS.width);
  if (!(most > SIDE_GAIN * whole)) return null;
  // Where the height leaves the column room, the maze gives up width until the legend is drawn
  // at LEAST_LEGEND of its scale, or as large as the column's height allows.
  const tallest = (h - barH - 2 * GAP - BANNER.height * COLUMN / BANNER.width) / LEGEND.height;
  const scale = Math.min(most, Math.max(aside / (WALLS.width + LEAST_LEGEND * LEGEND.width),
                                        (aside - LEGEND.width * tallest) / WALLS.width));
  const fieldW = WALLS.width * scale, fieldH = WALLS.height * scale;
  const column = aside - fieldW;
  const bannerK = column / BANNER.width, bannerH = BANNER.height * bannerK;
  const legendK = Math.min(scale, column / LEGEND.width,
                           (h - bannerH - barH - 2 * GAP) / LEGEND.height);
  const legendW = LEGEND.width * legendK, legendH = LEGEND.height * legendK;
  const left = room.left, top = room.top + (h - fieldH) / 2;
  const columnLeft = left + fieldW + ASIDE;
  const columnTop = room.top + (h - (bannerH + GAP + legendH + GAP + barH)) / 2;
  // The region: client pixels at the maze's scale, the walls where the canvas shows them.
  const width = w / scale, height = h / scale;
  const region = { x: WALLS.x, y: WALLS.y - (top - room.top) / scale, width, height };
  const at = (x, y) => ({ x: region.x + (x - left) / scale, y: region.y + (y - room.top) / scale });
  const pane = (src, x, y, k) => ({ src, dst: { ...at(x, y), width: src.width * k / scale,
                                                height: src.height * k / scale } });
  region.panes = [pane(WALLS, left, top, scale), pane(BANNER, columnLeft, columnTop, bannerK)];
  const board = { region, left, top: room.top, width: w, height: h, scale };
  const legendTop = columnTop + bannerH + GAP;
  const legend = view(LEGEND, columnLeft + (column - legendW) / 2, legendTop, legendK);
  const barTop = legendTop + legendH + GAP;
  const openK = Math.min(1, (h - 2 * GAP) / LEGEND.height, (w - 2 * GAP) / LEGEND.width);
  const fold = openK >= FOLD_GAIN * legendK
    ? view(LEGEND, room.left + w - GAP - LEGEND.width * openK,
           room.top + (h - LEGEND.height * openK) / 2, openK)
    : null;
  return { split: false, side: true, views: [board, legend], fold,
           slot: { left: columnLeft, top: barTop + FINGER + GAP, width: column, height: FINGER },
           field: { left, top, width: fieldW, height: fieldH },
           bar: { left: columnLeft, top: barTop, width: column, height: barH, side: true } };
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
