// Drawing the game's display model: 25 x 25 pixel art without smoothing, the records of
// bindings.cpp, a cached picture of what never changes, and frames that repaint only the boxes
// that changed.
//
// The picture is shown through one or two views, each a canvas showing a region of the client
// area at its own scale: the whole area, or (on a tall narrow screen) the maze in one and the
// legend in another. Each view keeps its own cached picture at its canvas's resolution.

import { BOX, CLIENT, KEY_TARGET, LABEL, LINE, SPRITE } from './records.js';
import { hex, count, read, text, wasm } from './wasm.js';

const twip = CLIENT.twips;
const art = [];
const lineHeights = new Map();
let views = [];
export const drawStats = { frames: 0, drawn: 0 };

export function makeArt() {
  const M = wasm.M;
  const size = M._sw_art_size();
  for (let i = 0; i < M._sw_art_count(); ++i) {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = size;
    const c = canvas.getContext('2d');
    const image = c.createImageData(size, size);
    const pixels = M._sw_art(i) >> 2;
    for (let p = 0; p < size * size; ++p) {
      const argb = wasm.i32[pixels + p];
      image.data[4 * p] = (argb >> 16) & 255;
      image.data[4 * p + 1] = (argb >> 8) & 255;
      image.data[4 * p + 2] = argb & 255;
      image.data[4 * p + 3] = 255;
    }
    c.putImageData(image, 0, 0);
    art.push(canvas);
  }
}

// A view of `region` (pixels of the client area) on `canvas`; `place` sizes it.
export function makeView(canvas, region) {
  return { canvas, region, ctx: null, cache: null, cacheCtx: null, kx: 1, ky: 1, shown: false };
}

// Sizes a view's canvas: `cssWidth` x `cssHeight` CSS pixels at `ratio` device pixels each.
export function placeView(view, left, top, cssWidth, cssHeight, ratio) {
  const c = view.canvas;
  c.width = Math.max(1, Math.round(cssWidth * ratio));
  c.height = Math.max(1, Math.round(cssHeight * ratio));
  view.kx = c.width / view.region.width;
  view.ky = c.height / view.region.height;
  c.style.width = c.width / ratio + 'px';
  c.style.height = c.height / ratio + 'px';
  c.style.left = left + 'px';
  c.style.top = top + 'px';
}

export function setViews(list) {
  views = list;
  for (const v of views) {
    if (!v.ctx) {
      v.ctx = v.canvas.getContext('2d', { alpha: false });
      v.cache = document.createElement('canvas');
      v.cacheCtx = v.cache.getContext('2d', { alpha: false });
    }
  }
}

// Label sizes are in points, fixed at 96 dots per inch as on the desktop. "Arial" is drawn in
// Liberation Sans, "Arial Black" in DejaVu Sans Bold: what the desktop gets from fontconfig.
function fontOf(heavy, points, bold) {
  const px = Math.round(points * 96 / 72);
  return heavy ? `bold ${px}px "Spookwick Heavy"` : `${bold ? 'bold ' : ''}${px}px "Spookwick Sans"`;
}

// The ascent and descent in whole pixels, as the desktop's font metrics give them; the line they
// make is centred in the label's box.
function lineMetrics(c, font) {
  let m = lineHeights.get(font);
  if (!m) {
    c.font = font;
    const t = c.measureText('Hg');
    m = { ascent: Math.round(t.fontBoundingBoxAscent), descent: Math.round(t.fontBoundingBoxDescent) };
    lineHeights.set(font, m);
  }
  return m;
}

// Draws records from `i` to `end` of the output buffer on `c` (set up in the client's pixels).
function drawRecords(c, i, end) {
  const a = wasm.i32;
  while (i < end) {
    switch (a[i]) {
      case LINE.kind: {
        const width = a[i + LINE.width];
        const shift = width % 2 ? 0.5 : 0;
        c.strokeStyle = hex(a[i + LINE.rgb]);
        c.lineWidth = width;
        c.lineCap = 'square';
        c.beginPath();
        c.moveTo(a[i + LINE.x1] / twip + shift, a[i + LINE.y1] / twip + shift);
        c.lineTo(a[i + LINE.x2] / twip + shift, a[i + LINE.y2] / twip + shift);
        c.stroke();
        i += LINE.size;
        break;
      }
      case SPRITE.kind:
        c.drawImage(art[a[i + SPRITE.art]], a[i + SPRITE.left] / twip, a[i + SPRITE.top] / twip,
                    a[i + SPRITE.width] / twip, a[i + SPRITE.height] / twip);
        i += SPRITE.size;
        break;
      case LABEL.kind: {
        const x = a[i + LABEL.left] / twip, y = a[i + LABEL.top] / twip;
        const w = a[i + LABEL.width] / twip, h = a[i + LABEL.height] / twip;
        c.fillStyle = hex(a[i + LABEL.back]);
        c.fillRect(x, y, w, h);
        const caption = text(a[i + LABEL.textAt], a[i + LABEL.textLength]);
        if (caption.length) {
          const font = fontOf(a[i + LABEL.font] === 1, a[i + LABEL.points] / 100, a[i + LABEL.bold] === 1);
          const m = lineMetrics(c, font);
          c.save();
          c.beginPath();
          c.rect(x, y, w, h);
          c.clip();
          c.font = font;
          c.fillStyle = hex(a[i + LABEL.fore]);
          const align = a[i + LABEL.align];
          c.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
          const tx = align === 1 ? x + w / 2 : align === 2 ? x + w : x;
          const baseline = y + Math.floor((h - (m.ascent + m.descent)) / 2) + m.ascent;
          c.fillText(caption, tx, baseline);
          c.restore();
        }
        i += LABEL.size;
        break;
      }
      default:
        throw new Error('unknown display record ' + a[i]);
    }
  }
}

function toView(c, v) {
  c.setTransform(v.kx, 0, 0, v.ky, -v.region.x * v.kx, -v.region.y * v.ky);
  c.imageSmoothingEnabled = false;
}

// The pictures of what never changes, for every view at its canvas's resolution.
export function buildCaches() {
  const M = wasm.M, a = wasm.i32;
  for (const v of views) {
    v.cache.width = v.canvas.width;
    v.cache.height = v.canvas.height;
  }
  const base = read(M._sw_fixed()), n = count();
  for (const v of views) {
    const c = v.cacheCtx;
    toView(c, v);
    c.fillStyle = hex(a[base]);
    c.fillRect(0, 0, CLIENT.width, CLIENT.height);
    drawRecords(c, base + 1, base + n);
  }
  const k = read(M._sw_key_target());  // the key target: a black square above the board
  for (const v of views) {
    v.cacheCtx.fillStyle = '#000';
    v.cacheCtx.fillRect(a[k + KEY_TARGET.left] / twip, a[k + KEY_TARGET.top] / twip,
                        a[k + KEY_TARGET.width] / twip, a[k + KEY_TARGET.height] / twip);
  }
}

// Draws a frame: the records from `first` to `end` of the answer just read (the boxes the event
// changed, then the changing objects that touch them), or, with `first` < 0, the whole board. In
// each view, each changed box it shows is restored from its cache in whole device pixels, then
// the objects are drawn, clipped to the boxes.
export function paint(first = -1, end = -1) {
  const a = wasm.i32;
  if (first < 0) {
    first = read(wasm.M._sw_whole_frame());
    end = first + count();
  }
  if (first >= end) return;
  ++drawStats.frames;
  let records = first;
  while (records < end && a[records] === BOX.kind) records += BOX.size;
  for (const v of views) {
    const c = v.ctx, rx = v.region.x, ry = v.region.y;
    const width = v.canvas.width, height = v.canvas.height;
    let any = false;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.save();
    c.beginPath();
    for (let i = first; i < records; i += BOX.size) {
      const x = a[i + BOX.x] - rx, y = a[i + BOX.y] - ry;
      const x0 = Math.max(0, Math.floor(x * v.kx)), y0 = Math.max(0, Math.floor(y * v.ky));
      const x1 = Math.min(width, Math.ceil((x + a[i + BOX.width]) * v.kx));
      const y1 = Math.min(height, Math.ceil((y + a[i + BOX.height]) * v.ky));
      if (x1 > x0 && y1 > y0) {
        c.drawImage(v.cache, x0, y0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
        c.rect(x0, y0, x1 - x0, y1 - y0);
        any = true;
      }
    }
    if (any) {
      c.clip();
      toView(c, v);
      drawStats.drawn += end - records;
      drawRecords(c, records, end);
    }
    c.restore();
  }
}
