// The page's costs in Chromium, from the browser's own performance trace: script and WebAssembly
// work per wake during play, callbacks on the title, paused and game-over screens, and the time
// to the first frame. A measurement, not a test: it prints figures.
//   node perf.mjs SITE_DIR [SECONDS_PER_SCREEN]

import { chromiumPath, launch, serve } from '../../tests/kit/harness.mjs';

const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Top-level tasks on the page's main thread that run script: timers, frames, events, messages.
const CALLBACKS = new Set(['TimerFire', 'FireAnimationFrame', 'EventDispatch', 'FunctionCall',
                           'FireIdleCallback', 'v8.callFunction']);

async function trace(browser, page, ms, during) {
  await browser.startTracing(page, {
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute'],
  });
  await (during ? during() : sleep(ms));
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  // Renderers' main threads: the page's is one of them (the others run nothing of the page).
  const mains = new Set(events.filter((e) => e.name === 'thread_name' && e.args &&
                                            e.args.name === 'CrRendererMain')
                              .map((e) => `${e.pid}:${e.tid}`));
  const onMain = (e) => mains.has(`${e.pid}:${e.tid}`);
  const timers = events.filter((e) => e.ph === 'X' && e.name === 'TimerFire' && onMain(e));
  const callbacks = events.filter((e) => e.ph === 'X' && CALLBACKS.has(e.name) && onMain(e));
  return { timers, callbacks };
}

function summary(durationsUs) {
  const ms = durationsUs.map((d) => d / 1000).sort((a, b) => a - b);
  if (!ms.length) return 'none';
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  return `${ms.length} wakes, mean ${mean.toFixed(3)} ms, median ${at(0.5).toFixed(3)} ms, ` +
         `99th ${at(0.99).toFixed(3)} ms, max ${ms[ms.length - 1].toFixed(3)} ms`;
}

const server = await serve(site);
const browser = await launch(chromiumPath());
try {
  const context = await browser.newContext({ viewport: { width: 1224, height: 654 } });
  const page = await context.newPage();
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(server.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
    firsts.push(await page.evaluate(() => window.spookwick.state().firstFrame));
  }
  console.log(`first frame after load: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms (5 loads)`);

  // A still screen is traced once its last sound has played and the audio context is suspended.
  const quiet = async (what) => {
    const waited = performance.now();
    await page.waitForFunction(() => window.spookwick.sound().state !== 'running', null,
                               { timeout: 5000, polling: 50 }).catch(() => {});
    const s = await page.evaluate(() => window.spookwick.sound());
    console.log(`${what}: sound ${s.state} after ${(performance.now() - waited).toFixed(0)} ms`);
    const { callbacks } = await trace(browser, page, seconds * 1000);
    console.log(`${what}: ${callbacks.length} script callbacks in ${seconds} s ` +
                `(${[...new Set(callbacks.map((e) => e.name))].join(', ') || 'none'})`);
  };
  await quiet('title screen');

  await page.click('#Cmdstart');
  await page.waitForFunction(() => window.spookwick.state().playing, null, { timeout: 6000 });
  const steer = async () => {
    const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
    for (let i = 0; i < 20; ++i) {
      await page.keyboard.press(keys[i % 4]);
      await sleep(250);
    }
  };
  const before = await page.evaluate(() => window.spookwick.state());
  const soundBefore = await page.evaluate(() => window.spookwick.sound());
  const play = await trace(browser, page, 0, steer);
  const after = await page.evaluate(() => window.spookwick.state());
  const soundAfter = await page.evaluate(() => window.spookwick.sound());
  console.log(`sound: set up in ${soundAfter.setupMs.toFixed(1)} ms at the first click ` +
              `(${soundAfter.rate} Hz); ${soundAfter.starts - soundBefore.starts} sounds in play`);
  const wakes = after.wakes - before.wakes;
  console.log(`during play, the page's own clock around each wake: ${wakes} wakes, mean ` +
              `${((after.wakeMs - before.wakeMs) / wakes).toFixed(3)} ms, max ${after.wakeMaxMs.toFixed(3)} ms`);
  console.log(`during play, per timer wake (script + WebAssembly + canvas calls): ` +
              summary(play.timers.map((e) => e.dur)));
  console.log(`during play, every script callback: ${summary(play.callbacks.map((e) => e.dur))}`);

  if ((await page.evaluate(() => window.spookwick.state().playing))) await page.keyboard.press('F12');
  await page.waitForFunction(() => window.spookwick.state().paused, null, { timeout: 2000 })
    .catch(() => {});
  await quiet('paused');
  await page.keyboard.press('F12');
  await page.waitForFunction(() => !document.getElementById('Cmdquit').hidden);
  await page.click('#Cmdquit');
  await quiet('game over');
} finally {
  await browser.close();
  await server.close();
}
