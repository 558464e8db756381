// Writes the page's icons from the game's own moon (the pixels spookwick_icon_pixels prints):
// icon-192.png and icon-512.png, the moon in whole-pixel steps on a transparent ground, and
// icon-maskable-512.png, the moon on black inside the middle 80 % that every mask keeps; and the
// tab's icon, the moon at twice its size, written into OUT_DIR/index.html itself, so that it costs
// no request of its own.
//   node make_icons.mjs ICON_PIXELS.js OUT_DIR

import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

const [tool, out] = process.argv.slice(2);
if (!tool || !out) {
  console.error('usage: make_icons.mjs ICON_PIXELS.js OUT_DIR');
  process.exit(2);
}

const moon = execFileSync(process.execPath, [tool], { encoding: 'utf8' })
  .trim().split('\n').map((row) => row.trim().split(/\s+/).map((p) => parseInt(p, 16) >>> 0));
const art = moon.length;
if (!art || moon.some((row) => row.length !== art)) throw new Error('the moon is not square');

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// A picture of `size` pixels square: `ground` (0xAARRGGBB) with the moon drawn `scale` times as
// large, centred, without smoothing; as a PNG with a palette, the moon having few colours.
function picture(size, scale, ground) {
  const palette = [ground];
  const index = (argb) => {
    let i = palette.indexOf(argb);
    if (i < 0) i = palette.push(argb) - 1;
    return i;
  };
  const rows = [];
  const side = art * scale, at = Math.floor((size - side) / 2);
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + size);  // filter byte 0: none
    for (let x = 0; x < size; ++x) {
      const my = Math.floor((y - at) / scale), mx = Math.floor((x - at) / scale);
      let argb = ground;
      if (y >= at && x >= at && my < art && mx < art && moon[my][mx] >>> 24) argb = moon[my][mx];
      row[1 + x] = index(argb >>> 0);
    }
    rows.push(row);
  }
  if (palette.length > 256) throw new Error('the moon has more than 256 colours');
  const colours = Buffer.alloc(3 * palette.length), alpha = Buffer.alloc(palette.length);
  palette.forEach((argb, i) => {
    colours.set([(argb >>> 16) & 255, (argb >>> 8) & 255, argb & 255], 3 * i);
    alpha[i] = argb >>> 24;
  });
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette, deflate, no filter choice, no interlace
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('PLTE', colours), chunk('tRNS', alpha),
                        chunk('IDAT', deflateSync(Buffer.concat(rows), { level: 9 })),
                        chunk('IEND', Buffer.alloc(0))]);
}

const icons = [
  { name: 'icon-192.png', size: 192, scale: Math.floor(192 / art), ground: 0 },
  { name: 'icon-512.png', size: 512, scale: Math.floor(512 / art), ground: 0 },
  // A mask may cut everything outside a circle of 80 % of the side.
  { name: 'icon-maskable-512.png', size: 512, scale: Math.floor(0.8 * 512 / art / 1.15),
    ground: 0xff000000 },
];
for (const icon of icons) {
  writeFileSync(path.join(out, icon.name), picture(icon.size, icon.scale, icon.ground));
}
const page = path.join(out, 'index.html');
const tab = `data:image/png;base64,${picture(2 * art, 2, 0).toString('base64')}`;
const html = readFileSync(page, 'utf8');
if (!html.includes('<link rel="icon" href="icon-192.png"')) throw new Error('index.html has no tab icon to inline');
writeFileSync(page, html.replace('<link rel="icon" href="icon-192.png"', `<link rel="icon" href="${tab}"`));
