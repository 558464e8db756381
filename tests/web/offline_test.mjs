// The page's offline cache in Chromium, against a host that sends no Cache-Control but the files'
// times (so the browser keeps them in its HTTP cache a while, as from many a static host): two
// copies of the page on one site, /a/ and /b/. A first visit fetches each file once and caches
// them all; each copy keeps its own cache; offline the page reloads and plays; a cached file that
// is missing or damaged is fetched again on the next online visit; a host that answers 500, or
// is down, leaves a returning player playing; a host that changes build under a loading page
// does not mix builds in it; a new build is served whole on the next visit and replaces only its
// own copy's cache.
//   node offline_test.mjs SITE_DIR OUT_DIR
// Exit 0 pass, 1 fail, 77 no browser.

import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync,
         writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { checks, chromiumPath, launch, openPage, serve, waitFor } from '../kit/harness.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: offline_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const executable = chromiumPath();
if (!executable) {
  console.log('SKIP: no chromium on PATH');
  process.exit(77);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { check, finish } = checks(out);

function files(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => e.isDirectory()
    ? files(path.join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`]);
}
// The files the copy's worker keeps, as it lists them.
function listed(dir) {
  const table = JSON.parse(/const FILES = (\[.*?\]|\{.*?\});/s.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]);
  return Array.isArray(table) ? table : Object.keys(table);
}

// Every file 30 days old: a browser may then keep each for three days without asking again.
function age(dir) {
  const then = new Date(Date.now() - 30 * 86400e3);
  for (const f of files(dir)) utimesSync(path.join(dir, f), then, then);
}

const root = mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'copies-'));
for (const name of ['a', 'b']) {
  cpSync(site, path.join(root, name), { recursive: true });
  age(path.join(root, name));
}
// A second build of copy a, for the host that changes build: index.html and a module differ.
const second = path.join(root, 'second');
cpSync(site, second, { recursive: true });
const marks = (dir) => {
  const index = path.join(dir, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="second">\n<title>'));
  const module = path.join(dir, 'js/layout.js');
  writeFileSync(module, readFileSync(module, 'utf8') + '\ndocument.documentElement.dataset.second = "1";\n');
  execFileSync(process.execPath, [path.join(here, '../../web/make_offline.mjs'),
                                  path.join(here, '../../web/sw.js'), dir]);
};
marks(second);

const requests = [];
let fault = null;
const server = await serve(root, { cacheControl: null, lastModified: true, requests,
                                   fault: (p) => fault && fault(p) });
const A = server.url + 'a/', B = server.url + 'b/';
let browser;

const open = openPage;
const started = (page) => waitFor(page, () => ['1', 'failed'].includes(document.documentElement.dataset.ready),
                                  null, 10000)
  .then(() => page.evaluate(() => document.documentElement.dataset.ready === '1'));
const plays = async (page) => await started(page) && await page.evaluate(async () => {
  document.getElementById('Cmdstart').click();
  for (let i = 0; i < 120 && !window.spookwick.state().playing; ++i) await new Promise((r) => setTimeout(r, 50));
  return window.spookwick.state().playing;
});

// The page's cache of its copy, as the page sees it: names, and the entries of its copy's cache.
const cacheOf = (page) => page.evaluate(async () => {
  const names = await caches.keys();
  const scope = (await navigator.serviceWorker.ready).scope;
  const own = names.filter((n) => n.includes(scope));
  const entries = own.length === 1 ? (await (await caches.open(own[0])).keys()).map((r) => r.url) : [];
  return { names, own, entries };
});
// Until the worker is active and its cache holds every listed file.
async function cached(page, count) {
  for (let i = 0; i < 100; ++i) {
    const c = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.ready;
      return r.active && r.active.state === 'activated' && navigator.serviceWorker.controller !== null;
    }).catch(() => false);
    if (c && (await cacheOf(page)).entries.length === count) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

try {
  browser = await launch(executable);
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const count = listed(path.join(root, 'a')).length;

  // --- A first visit: each file once, every file cached ---------------------------------------
  let page = await open(context, A, errors);
  check(await plays(page), 'first visit: the page plays');
  const full = await cached(page, count);
  const seen = requests.filter((p) => p.startsWith('/a/'));
  const times = new Map();
  for (const p of seen) times.set(p, (times.get(p) || 0) + 1);
  const twice = [...times].filter(([, n]) => n > 1).map(([p, n]) => `${p} ${n}x`);
  const bytes = seen.map((p) => path.join(root, p.endsWith('/') ? p + 'index.html' : p))
    .reduce((sum, f) => sum + gzipSync(readFileSync(f), { level: 9 }).length, 0);
  console.log(`first visit: ${seen.length} requests of ${times.size} files, ${bytes} bytes as each is gzipped`);
  check(full, 'first visit: the worker caches every file', JSON.stringify((await cacheOf(page)).entries.length));
  check(twice.length === 0, 'first visit: no file is fetched twice', twice.join(', '));
  const first = await cacheOf(page);
  check(first.own.length === 1 && first.own[0].includes('/a/'), 'the cache is named for the copy',
        JSON.stringify(first.names));

  // --- A second copy on the same site keeps its own cache, and leaves the first's -------------
  const pageB = await open(context, B, errors);
  check(await plays(pageB) && await cached(pageB, count), 'copy b: plays, and caches its files');
  const both = await cacheOf(page);
  check(both.names.length === 2 && both.own.length === 1, 'two copies: two caches, one each',
        JSON.stringify(both.names));
  await context.setOffline(true);
  await page.reload();
  check(await plays(page), 'offline: copy a reloads and plays');
  await pageB.reload();
  check(await plays(pageB), 'offline: copy b reloads and plays');
  await context.setOffline(false);
  await pageB.close();

  // --- A damaged cache mends on the next online visit -----------------------------------------
  await page.evaluate(async () => {
    const scope = (await navigator.serviceWorker.ready).scope;
    const cache = await caches.open((await caches.keys()).find((n) => n.includes(scope)));
    await cache.delete(new URL('spookwick.wasm', scope).href);
    await cache.put(new URL('js/draw.js', scope).href, new Response('garbage', {
      headers: { 'Content-Type': 'text/javascript' } }));
  });
  await page.reload();
  await started(page);
  let mended = false;
  for (let i = 0; i < 50 && !mended; ++i) {
    mended = await page.evaluate(async () => {
      const scope = (await navigator.serviceWorker.ready).scope;
      const cache = await caches.open((await caches.keys()).find((n) => n.includes(scope)));
      const wasm = await cache.match(new URL('spookwick.wasm', scope).href);
      const draw = await cache.match(new URL('js/draw.js', scope).href);
      return !!wasm && !!draw && (await draw.text()) !== 'garbage';
    });
    if (!mended) await new Promise((r) => setTimeout(r, 100));
  }
  check(mended, 'an online visit fetches a missing and a damaged cached file again');
  await context.setOffline(true);
  await page.reload();
  check(await plays(page), 'offline after the mend: the page plays');
  await context.setOffline(false);

  // --- A host in trouble: a server error, or no host at all ----------------------------------
  for (const [what, answer] of [['answers 500 for the game file', (p) => p.endsWith('spookwick.wasm') && 500],
                                ['answers 503 for everything', () => 503],
                                ['is down', () => 'drop']]) {
    fault = answer;
    await page.reload();
    check(await plays(page), `a host that ${what}: a returning player plays from the cache`,
          await page.evaluate(() => document.getElementById('unsupported').textContent));
    fault = null;
  }

  // --- A host that changes build while the page loads: the page stays one build -----------------
  fault = (p) => p === '/a/js/layout.js' && { file: path.join(second, 'js/layout.js') };
  await page.reload();
  check(await plays(page) && await page.evaluate(() => document.documentElement.dataset.second === undefined),
        'a build changed under a loading page: the page is still all the first build');
  fault = null;

  // --- A new build: the next visit is all of it, and it replaces only its copy's cache ------------
  cpSync(second, path.join(root, 'a'), { recursive: true });
  const newBuild = () => page.evaluate(() => !!document.querySelector('meta[name=build]') &&
                                             document.documentElement.dataset.second === '1');
  await page.reload();
  check(await plays(page) && await newBuild(), 'new build: a reload gets all of it, not a mix',
        JSON.stringify(await page.evaluate(() => [!!document.querySelector('meta[name=build]'),
                                                  document.documentElement.dataset.second])));
  const tab = await open(context, A, errors);
  check(await plays(tab) && await tab.evaluate(() => !!document.querySelector('meta[name=build]') &&
                                               document.documentElement.dataset.second === '1'),
        'new build: a new tab gets all of it too');
  await tab.close();
  let renewed = null;
  for (let i = 0; i < 80; ++i) {
    renewed = await cacheOf(page);
    if (renewed.own.length === 1 && !first.names.includes(renewed.own[0]) &&
        renewed.entries.length === listed(path.join(root, 'a')).length) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  check(renewed.names.length === 2 && renewed.own.length === 1 && !first.names.includes(renewed.own[0]) &&
        renewed.names.some((n) => n.includes('/b/')),
        'new build: its cache replaces its copy\'s old one and leaves the other copy\'s',
        JSON.stringify(renewed.names));
  await context.setOffline(true);
  await page.reload();
  check(await plays(page) && await newBuild(), 'new build: offline, the new files are the ones kept');
  await context.setOffline(false);
  check(errors.length === 0, 'no error or warning in the console', errors.slice(0, 4).join(' | '));
  await context.close();
} catch (e) {
  check(false, 'the test ran to its end', e && e.stack || String(e));
} finally {
  if (browser) await browser.close();
  await server.close();
  rmSync(root, { recursive: true, force: true });
}
finish();
