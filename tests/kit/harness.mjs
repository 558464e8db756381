// What the browser tests and the performance figures share (tests/web/): the start of a test
// script, a static file server for the built page on a free port, Debian's Chromium started
// through playwright-core, and a pixel comparison.
//
// playwright-core is the driver without browsers of its own: it downloads nothing and is pointed
// at the chromium on PATH (Debian's), so the tests run the browser the machine has.

import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const require = createRequire(path.resolve(process.env.SPOOKWICK_NPM_DIR || process.cwd(), 'x.js'));
const { chromium } = require('playwright-core');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.woff': 'font/woff', '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a port the system picks. Resolves to { url, close() }. With
// `gzip` set it compresses what it sends, as a static host does (for the audits' figures). The
// Cache-Control header is `cacheControl` (none when null); with `lastModified` each file's time
// goes with it, which lets a browser keep a file in its HTTP cache for a while (a tenth of its
// age). `requests`, an array, gets each path asked for; `fault(path)` may answer a status to send
// instead of the file (500, say), 'drop' to close the connection unanswered, or { file } to send
// another file in its place.
export function serve(folder, { gzip = false, cacheControl = 'no-store', lastModified = false,
                                requests = null, fault = null } = {}) {
  const root = path.resolve(folder);
  const server = createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (requests) requests.push(rel);
    const status = fault && fault(rel);
    if (status === 'drop') {
      req.socket.destroy();
      return;
    }
    if (status && status.file) {
      res.writeHead(200, { 'Content-Type': types[path.extname(status.file)] || 'application/octet-stream' });
      createReadStream(status.file).pipe(res);
      return;
    }
    if (status) {
      res.writeHead(status, { 'Content-Type': 'text/plain' }).end('the host is unwell');
      return;
    }
    let file = path.join(root, path.normalize(rel).replace(/^([/\\])+/, ''));
    if (!file.startsWith(root)) file = '';
    if (file && existsSync(file) && statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!file || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (cacheControl) headers['Cache-Control'] = cacheControl;
    if (lastModified) headers['Last-Modified'] = statSync(file).mtime.toUTCString();
    if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '') &&
        !['.woff2', '.png'].includes(path.extname(file))) {
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
      res.end(gzipSync(readFileSync(file), { level: 9 }));
      return;
    }
    res.writeHead(200, headers);
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`,
                close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }) });
    });
  });
}

// The browser tests' checks: each prints one line, "ok" or "FAIL", and the failures are counted
// for the exit status and the result file.
export function checks(out) {
  let failures = 0;
  return {
    check(ok, what, detail = '') {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
      if (!ok) ++failures;
    },
    finish() {
      writeFileSync(path.join(out, 'result.txt'), failures ? `${failures} failed\n` : 'passed\n');
      process.exit(failures ? 1 : 0);
    },
  };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Whether the predicate comes true in the page within `timeout` ms.
export async function waitFor(page, predicate, arg, timeout = 8000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
    return true;
  } catch {
    return false;
  }
}

// The page's own account of the game (score, lives, pause, wakes, frames, ...).
// A new page of `context` at `url`, its console's errors and warnings and its uncaught errors
// pushed onto `errors` as they come.
export async function openPage(context, url, errors) {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') errors.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  await page.goto(url);
  return page;
}

export const state = (page) => page.evaluate(() => window.spookwick.state());

// The start of a browser test: its arguments (the names in `usage`, the last one an output folder,
// which is made), or the usage line and exit 2 when any is missing; then the Chromium to drive,
// or SKIP and exit 77 when the machine has none. Resolves to { args, executable }.
export function startTest(usage, count) {
  const args = process.argv.slice(2, 2 + count);
  if (args.length < count || args.some((a) => !a)) {
    console.error('usage: ' + usage);
    process.exit(2);
  }
  mkdirSync(args[count - 1], { recursive: true });
  const executable = chromiumPath();
  if (!executable) {
    console.log('SKIP: no chromium on PATH');
    process.exit(77);
  }
  return { args, executable };
}

export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (dir && existsSync(p)) return p;
    }
  }
  return null;
}

// Headless Chromium, quiet: no network of its own, no updates, no sync, no GPU. The sandbox cannot
// start as root, so there (only there) it is switched off.
export async function launch(executablePath) {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-gpu'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, headless: true, args, chromiumSandbox: false });
}

// A PNG's pixels as RGB bytes (ImageMagick); of its part `crop` ("WxH+X+Y") when given.
export function rgb(file, crop) {
  const cut = crop ? ['-crop', crop, '+repage'] : [];
  return execFileSync('convert', [file, ...cut, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 27 });
}

// Compares two RGB pictures of `width` x `height` in blocks of 16 x 16 pixels: a pixel differs when
// a channel is off by more than 64. Gives the share of differing pixels overall and in the worst
// block, and where that block is. Font rendering and antialiased slants leave a scatter of
// differing pixels along glyph edges; a picture, label or line that is missing, moved or in the
// wrong colour fills a block.
export function compare(a, b, width, height) {
  const B = 16;
  let total = 0, worst = 0, at = [0, 0];
  for (let by = 0; by < height; by += B) {
    for (let bx = 0; bx < width; bx += B) {
      let n = 0, count = 0;
      for (let y = by; y < Math.min(height, by + B); ++y) {
        for (let x = bx; x < Math.min(width, bx + B); ++x) {
          const i = 3 * (y * width + x);
          ++count;
          const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]),
                             Math.abs(a[i + 2] - b[i + 2]));
          if (d > 64) ++n;
        }
      }
      total += n;
      if (n / count > worst) {
        worst = n / count;
        at = [bx, by];
      }
    }
  }
  return { share: total / (width * height), worst, at };
}
