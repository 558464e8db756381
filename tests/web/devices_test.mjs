// The page on the devices people meet it on, in Chromium's device emulation: a touch phone
// upright (390 x 844) and on its side (844 x 390), a touch tablet (768 x 1024) and a desktop
// window (1280 x 720). On each: nothing scrolls, the whole picture is in view, nothing moves
// after the first frame, and on a touch screen every button is finger-sized. On the phone a swipe
// steers, the pause button pauses and the live region reads the score; a scripted gamepad plays;
// a game file that does not load is told in the page's words; axe-core finds nothing to fault.
// (Offline play and new builds: offline_test.mjs.)
//   node devices_test.mjs SITE_DIR OUT_DIR
// Exit 0 pass, 1 fail, 77 no browser.

import { createRequire } from 'node:module';
import path from 'node:path';

import { checks, compare, launch, openPage, rgb, serve, sleep, startTest, state, waitFor } from '../kit/harness.mjs';

const require = createRequire(path.resolve(process.env.SPOOKWICK_NPM_DIR || process.cwd(), 'x.js'));
const { AxeBuilder } = require('@axe-core/playwright');

const { args: [site, out], executable } = startTest('devices_test.mjs SITE_DIR OUT_DIR', 2);

const { check, finish } = checks(out);

const DEVICES = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, touch: true },
  { name: 'phone-landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, touch: true },
  { name: 'tablet', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, touch: true },
  { name: 'desktop', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, touch: false },
  // The ends of the range: the smallest phone, and a 4K screen.
  { name: 'small-phone', viewport: { width: 320, height: 480 }, deviceScaleFactor: 2, touch: true },
  { name: '4k', viewport: { width: 3840, height: 2160 }, deviceScaleFactor: 1, touch: false },
];

function contextFor(browser, device, extra = {}) {
  return browser.newContext({ viewport: device.viewport, deviceScaleFactor: device.deviceScaleFactor,
                              hasTouch: device.touch, isMobile: device.touch, ...extra });
}

// Every layout shift the page has had, added up as Lighthouse adds them (the page is small enough
// for one session window).
function watchShifts() {
  window.shifts = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (!e.hadRecentInput) window.shifts += e.value;
  }).observe({ type: 'layout-shift', buffered: true });
}

// The phone, its game started by a tap on Start; `playing` says whether the countdown ended in play.
async function phoneStarted() {
  const errors = [];
  const context = await contextFor(browser, DEVICES[0]);
  const page = await open(context, server.url, errors);
  const cdp = await context.newCDPSession(page);
  await page.tap('#Cmdstart');
  const playing = await waitFor(page, () => window.spookwick.state().playing, null, 6000);
  return { errors, context, page, cdp, playing };
}

async function open(context, url, errors) {
  const page = await openPage(context, url, errors);
  if (!await waitFor(page, () => document.documentElement.dataset.ready === '1', null, 10000)) {
    throw new Error('the page did not start');
  }
  return page;
}

// Where everything is, in CSS pixels, and whether the page can scroll.
function geometry() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { id: el.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
             width: r.width, height: r.height };
  };
  const root = document.scrollingElement;
  window.scrollTo(100, 100);
  const scrolled = window.scrollX !== 0 || window.scrollY !== 0;
  window.scrollTo(0, 0);
  return {
    width: window.innerWidth, height: window.innerHeight,
    scrollable: root.scrollWidth > window.innerWidth || root.scrollHeight > window.innerHeight || scrolled,
    pictures: [...document.querySelectorAll('canvas')].filter((c) => !c.hidden).map(box),
    buttons: [...document.querySelectorAll('button')].filter((b) => b.offsetParent !== null).map(box),
  };
}

const inView = (g, b) => b.left >= -0.5 && b.top >= -0.5 && b.right <= g.width + 0.5 &&
                         b.bottom <= g.height + 0.5;

// A finger's swipe from (x, y) by (dx, dy) in small steps, as touch events reach the page.
async function swipe(cdp, x, y, dx, dy) {
  const steps = 6;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: x + dx * i / steps, y: y + dy * i / steps }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function shot(page, name) {
  const file = path.join(out, name);
  await page.screenshot({ path: file });
  return file;
}

const server = await serve(site);
let browser;
const servers = [server];
try {
  browser = await launch(executable);

  // --- Each device: everything in view, nothing scrolls or moves, fingers fit -----------------
  for (const device of DEVICES) {
    const errors = [];
    const context = await contextFor(browser, device);
    await context.addInitScript(watchShifts);
    const page = await open(context, server.url, errors);
    const g = await page.evaluate(geometry);
    check(!g.scrollable, `${device.name}: nothing scrolls`);
    check(g.pictures.length >= 1 && g.pictures.every((p) => inView(g, p)),
          `${device.name}: the whole picture is in view`, JSON.stringify(g.pictures));
    check(g.buttons.length > 0 && g.buttons.every((b) => inView(g, b)), `${device.name}: every button is in view`,
          JSON.stringify(g.buttons.filter((b) => !inView(g, b))));
    if (device.touch) {
      const small = g.buttons.filter((b) => b.width < 44 || b.height < 44);
      check(small.length === 0 && g.buttons.some((b) => b.id === 'pause') &&
            g.buttons.some((b) => b.id === 'sound'),
            `${device.name}: Start, pause and sound are at least 44 x 44`, JSON.stringify(g.buttons));
      check(await page.isVisible('#hint-touch') && !await page.isVisible('#hint-keys'),
            `${device.name}: the hint says to swipe`);
    } else {
      check(g.buttons.length === 1 && await page.isVisible('#hint-keys'),
            `${device.name}: no touch buttons, the hint names the keys`, JSON.stringify(g.buttons));
    }
    const picture = g.pictures[0];
    const expectSplit = device.viewport.height > device.viewport.width;
    check((await state(page)).split === expectSplit && picture.width >= device.viewport.width * 0.95 ||
          !expectSplit && (await state(page)).split === false,
          `${device.name}: ${expectSplit ? 'the maze fills the width, the legend below' : 'the whole picture'}`,
          JSON.stringify(picture));
    // The maze's scale (the walls' box against the desktop's) and the legend's, as drawn.
    const drawn = await page.evaluate(async () => {
      const { arrange, room } = await import('./js/layout.js');
      const plan = arrange(room(document.getElementById('safe')), matchMedia('(pointer: coarse)').matches);
      const legend = document.getElementById('legend');
      return { maze: plan.views[0].scale, side: !!plan.side,
               legend: legend.hidden ? null : legend.getBoundingClientRect().width / 280,
               turn: getComputedStyle(document.getElementById('turn')).display !== 'none' };
    });
    if (device.touch && expectSplit) {
      check(drawn.legend !== null && drawn.legend <= drawn.maze + 1e-6 && drawn.turn,
            `${device.name}: upright, the legend no larger than the maze, and a line says to turn the screen`,
            JSON.stringify(drawn));
    } else if (device.touch && device.viewport.width < 1000) {
      // On its side the walls (485 pixels high on the desktop) take most of the height.
      check(drawn.side && 485 * drawn.maze >= 0.9 * device.viewport.height && !drawn.turn,
            `${device.name}: on its side, the maze takes the height`, JSON.stringify(drawn));
    }
    await shot(page, `${device.name}-title.png`);
    // Start by touch or click, and a game in play must fit too.
    if (device.touch) await page.tap('#Cmdstart');
    else await page.click('#Cmdstart');
    check(await waitFor(page, () => window.spookwick.state().playing, null, 6000),
          `${device.name}: Start starts the game`);
    const gp = await page.evaluate(geometry);
    check(!gp.scrollable && gp.buttons.every((b) => inView(gp, b)) &&
          (!device.touch || gp.buttons.every((b) => b.width >= 44 && b.height >= 44)),
          `${device.name}: in play, Quit and the bar's buttons are in view and finger-sized`,
          JSON.stringify(gp.buttons));
    await shot(page, `${device.name}-playing.png`);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
          `${device.name}: in play, no line about turning the screen`);
    const shifts = await page.evaluate(() => window.shifts);
    check(shifts <= 0.01, `${device.name}: nothing moved after the first frame`, `layout shift ${shifts}`);
    check(errors.length === 0, `${device.name}: no error or warning in the console`, errors.join(' | '));
    await context.close();
  }

  // --- A touch screen turned and resized across the range: always all in view, finger-sized --
  {
    const context = await contextFor(browser, DEVICES[0]);
    const page = await open(context, server.url, []);
    const wrong = [];
    for (const [width, height] of [[320, 480], [480, 320], [360, 640], [640, 360], [414, 896],
                                   [896, 414], [600, 960], [1024, 768], [1366, 1024], [2160, 3840],
                                   [3840, 2160]]) {
      // The page lays itself out in the animation frame after a resize: wait for that layout,
      // not only for the new width (the old board may fit the new width already).
      const layouts = (await state(page)).layouts;
      await page.setViewportSize({ width, height });
      await page.waitForFunction(([w, n]) => window.innerWidth === w &&
                                   window.spookwick.state().layouts > n,
                                 [width, layouts], { timeout: 3000 }).catch(() => {});
      await sleep(50);
      const g = await page.evaluate(geometry);
      const bad = [...g.pictures, ...g.buttons].filter((b) => !inView(g, b)).map((b) => b.id);
      const small = g.buttons.filter((b) => b.width < 44 || b.height < 44).map((b) => b.id);
      if (g.scrollable || bad.length || small.length || g.pictures.length === 0) {
        wrong.push(`${width}x${height}: ${g.scrollable ? 'scrolls ' : ''}${bad.join(' ')} ${small.join(' ')}`);
      }
    }
    check(wrong.length === 0, 'a touch screen from 320 x 480 to 3840 x 2160, either way up: all in ' +
          'view, nothing scrolls, the buttons finger-sized', wrong.join('; '));
    await context.close();
  }

  // --- Turning the phone in play: the page stays at scale 1, the game goes on --------------------
  {
    const { errors, context, page, cdp } = await phoneStarted();
    const wrong = [];
    for (const [width, height] of [[844, 390], [390, 844], [360, 640], [640, 360], [768, 1024],
                                   [1024, 768], [390, 844], [844, 390], [390, 844]]) {
      const layouts = (await state(page)).layouts;
      await page.setViewportSize({ width, height });
      await page.waitForFunction(([w, n]) => window.spookwick.state().layouts > n &&
                                   document.documentElement.clientWidth === w,
                                 [width, layouts], { timeout: 3000 }).catch(() => {});
      await sleep(100);
      const g = await page.evaluate(() => ({
        zoom: window.visualViewport.scale, inner: window.innerWidth,
        small: [...document.querySelectorAll('button')].filter((b) => b.offsetParent !== null)
          .map((b) => b.getBoundingClientRect()).filter((r) => r.width * visualViewport.scale < 44 ||
                                                               r.height * visualViewport.scale < 44).length,
      }));
      const s = await state(page);
      if (Math.abs(g.zoom - 1) > 0.001 || g.inner !== width || g.small || !s.playing || s.paused) {
        wrong.push(`${width}x${height}: scale ${g.zoom}, layout width ${g.inner}, ${g.small} small ` +
                   `buttons${s.playing ? '' : ', not playing'}${s.paused ? ', paused' : ''}`);
      }
    }
    check(wrong.length === 0, 'turning the phone in play: scale 1, buttons finger-sized, no pause',
          wrong.join('; '));
    await shot(page, 'turned-phone.png');
    const board = await page.evaluate(() => {
      const r = document.getElementById('board').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const before = (await state(page)).score;
    let rose = false;
    for (const [dx, dy] of [[-60, 0], [60, 0], [0, -60], [0, 60]]) {
      await swipe(cdp, board.x, board.y, dx, dy);
      if (await waitFor(page, (n) => window.spookwick.state().score > n, before, 2500)) {
        rose = true;
        break;
      }
    }
    check(rose, 'turning the phone in play: a swipe still steers', `score ${(await state(page)).score}`);
    check(errors.length === 0, 'turning the phone: no error or warning in the console', errors.join(' | '));
    await context.close();
  }

  // --- Game over on a phone: New game leaves the new hi-score in view -------------------------
  for (const [width, height] of [[390, 844], [360, 640], [320, 480], [844, 390]]) {
    const context = await contextFor(browser, { ...DEVICES[0], viewport: { width, height } });
    const page = await open(context, server.url, []);
    await page.tap('#Cmdstart');
    await waitFor(page, () => window.spookwick.state().playing, null, 6000);
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
      await page.keyboard.press(key);
      if (await waitFor(page, () => window.spookwick.state().score > 0, null, 2500)) break;
    }
    await page.keyboard.press('Alt+q');
    await waitFor(page, () => !document.getElementById('Cmdnew').hidden, null, 2000);
    // The hi-score's value as wide as five digits can be, where the buttons' frame puts the
    // client area's pixels.
    const g = await page.evaluate(async () => {
      const { arrange, room } = await import('./js/layout.js');
      const v = arrange(room(document.getElementById('safe')), true).views[0];
      const r = document.getElementById('board').getBoundingClientRect();
      const k = r.width / v.region.width;
      const at = (x, y) => [r.left + (x - v.region.x) * k, r.top + (y - v.region.y) * k];
      const c = document.createElement('canvas').getContext('2d');
      c.font = 'bold 16px "Spookwick Heavy"';
      const [left, top] = at(688, 592), [right, bottom] = at(688 + c.measureText(' 99999').width, 617);
      const n = document.getElementById('Cmdnew').getBoundingClientRect();
      return { value: { left, top, right, bottom }, button: { left: n.left, top: n.top, right: n.right, bottom: n.bottom },
               score: window.spookwick.state().score };
    });
    const overlap = Math.max(0, Math.min(g.value.right, g.button.right) - Math.max(g.value.left, g.button.left)) *
                    Math.max(0, Math.min(g.value.bottom, g.button.bottom) - Math.max(g.value.top, g.button.top));
    check(g.score > 0 && overlap === 0, `game over at ${width} x ${height}: New game leaves the hi-score uncovered`,
          JSON.stringify(g));
    await shot(page, `game-over-${width}x${height}.png`);
    await context.close();
  }

  // --- A phone on its side: the biggest maze, nothing over it, the legend opened by a tap -------
  {
    const errors = [];
    const context = await contextFor(browser, DEVICES[1]);
    const page = await open(context, server.url, errors);
    const cdp = await context.newCDPSession(page);
    // The walls and the score row as the page draws them, and what stands over them.
    const covers = () => page.evaluate(async () => {
      const { arrange, room } = await import('./js/layout.js');
      const plan = arrange(room(document.getElementById('safe')), true);
      const f = plan.field;
      const over = (el) => {
        const r = el.getBoundingClientRect();
        return el.offsetParent !== null && !el.hidden && r.right > f.left + 0.5 && r.left < f.left + f.width - 0.5 &&
               r.bottom > f.top + 0.5 && r.top < f.top + f.height - 0.5;
      };
      const legend = document.getElementById('legend').getBoundingClientRect();
      return { maze: plan.views[0].scale, fold: !!plan.fold, legendWidth: legend.width,
               over: [...document.querySelectorAll('button, #legend, #bar')].filter(over).map((el) => el.id) };
    });
    const title = await covers();
    check(title.maze >= 0.75 && title.fold && title.over.join() === 'Cmdstart' &&
          await page.isVisible('#unfold-hint'),
          'phone on its side: the maze at 0.75 of the desktop or more, only Start in the pen over it, ' +
          'and a line says the legend opens', JSON.stringify(title));
    await page.tap('#Cmdstart');
    await waitFor(page, () => window.spookwick.state().playing, null, 6000);
    const play = await covers();
    check(play.over.length === 0 && await page.isVisible('#Cmdquit') && !await page.isVisible('#unfold-hint'),
          'phone on its side, in play: Quit stands beside the maze, nothing covers the walls or the score row',
          JSON.stringify(play));
    // A swipe that starts on the legend steers and does not open it.
    const at = await page.evaluate(() => {
      const r = document.getElementById('unfold').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    let rose = false;
    for (const [dx, dy] of [[-60, 0], [60, 0], [0, -60], [0, 60]]) {
      await swipe(cdp, at.x, at.y, dx, dy);
      if (await waitFor(page, () => window.spookwick.state().score > 0, null, 2500)) {
        rose = true;
        break;
      }
    }
    const swiped = await state(page);
    check(rose && !swiped.legendOpen && !swiped.paused,
          'phone on its side: a swipe from the legend steers and leaves it folded', JSON.stringify(swiped));
    await page.tap('#unfold');
    const opened = await covers();
    const o = await state(page);
    check(o.legendOpen && o.paused && opened.legendWidth >= 1.25 * play.legendWidth &&
          await page.getAttribute('#unfold', 'aria-expanded') === 'true',
          'phone on its side: a tap opens the legend larger and pauses the game',
          JSON.stringify({ opened, play, paused: o.paused }));
    await shot(page, 'phone-landscape-legend.png');
    await page.tap('#unfold');
    const folded = await state(page);
    check(!folded.legendOpen && folded.paused && (await covers()).legendWidth === play.legendWidth,
          'phone on its side: a second tap folds it; the game stays paused until the player resumes',
          JSON.stringify(folded));
    // Opened again, P resumes the game, and the legend folds so that the maze is the player's.
    await page.tap('#unfold');
    await page.keyboard.press('p');
    const resumed = await state(page);
    check(resumed.playing && !resumed.legendOpen, 'phone on its side: resuming with the legend open folds it',
          JSON.stringify(resumed));
    // Open while the phone is turned upright: the legend is in view there; the game stays paused.
    await page.tap('#unfold');
    const layouts = (await state(page)).layouts;
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction((n) => window.spookwick.state().layouts > n, layouts, { timeout: 3000 }).catch(() => {});
    const upright = await state(page);
    check(!upright.legendOpen && upright.paused && upright.split && await page.isHidden('#unfold'),
          'phone turned upright with the legend open: it stands below the maze, the game paused',
          JSON.stringify(upright));
    check(errors.length === 0, 'phone on its side: no error or warning in the console', errors.join(' | '));
    await context.close();
  }

  // --- A notched phone on its side: the picture and the buttons keep clear of the insets ------
  {
    const context = await contextFor(browser, DEVICES[1]);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const insets = { top: 0, bottom: 21, left: 47, right: 47 };
    let emulated = true;
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    } catch {
      emulated = false;  // a Chromium too old to emulate a notch
    }
    if (emulated) {
      await page.goto(server.url);
      await waitFor(page, () => document.documentElement.dataset.ready === '1', null, 10000);
      const g = await page.evaluate(geometry);
      const clear = (b) => b.left >= insets.left - 0.5 && b.right <= g.width - insets.right + 0.5 &&
                           b.top >= insets.top - 0.5 && b.bottom <= g.height - insets.bottom + 0.5;
      check([...g.pictures, ...g.buttons].every(clear), 'notched phone: nothing under the insets',
            JSON.stringify([...g.pictures, ...g.buttons].filter((b) => !clear(b))));
      await shot(page, 'notched-phone.png');
    } else {
      console.log('skip notched phone: this Chromium cannot emulate safe-area insets');
    }
    await context.close();
  }

  // --- The phone: swipes steer, the live region follows, the pause button pauses -------------
  {
    const { errors, context, page, cdp, playing } = await phoneStarted();
    check(playing, 'phone: the game starts');
    // Started by a tap, with a keyboard attached: Space and Enter in play press nothing.
    const tapFocus = await page.evaluate(() => document.activeElement.tagName);
    for (const k of ['Space', 'Enter']) await page.keyboard.press(k);
    await sleep(100);
    check((await state(page)).playing && tapFocus !== 'BUTTON' && await page.isVisible('#Cmdquit'),
          'phone: after a tap on Start, Space and Enter in play press nothing', tapFocus);
    const held = await waitFor(page, () => window.spookwick.state().screenLock.held, null, 2000);
    const lockInPlay = (await state(page)).screenLock;
    check(lockInPlay.want && lockInPlay.requests === 1 && (held || !await page.evaluate(() => 'wakeLock' in navigator)),
          'phone: in play the page holds a screen wake lock', JSON.stringify(lockInPlay));
    const board = await page.evaluate(() => {
      const r = document.getElementById('board').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const before = (await state(page)).score;
    let rose = false;
    for (const [dx, dy] of [[-60, 0], [60, 0], [0, -60], [0, 60], [-60, 0]]) {
      await swipe(cdp, board.x, board.y, dx, dy);
      if (await waitFor(page, (s) => window.spookwick.state().score > s, before, 2500)) {
        rose = true;
        break;
      }
    }
    check(rose, 'phone: a swipe steers the boy: the score rises', `score ${(await state(page)).score}`);
    // A short drag is no swipe: it must not reach the game as a key.
    const g = await page.evaluate(geometry);
    check(!g.scrollable, 'phone: the swipes scrolled nothing');
    const spoken = await page.evaluate(() => document.getElementById('live').textContent.replace(/\s+/g, ' ').trim());
    const score = (await state(page)).score;
    check(spoken.includes(`Score: ${score}`) || (await waitFor(page, () => {
      const s = window.spookwick.state().score;
      return document.getElementById('live').textContent.includes(`Score: ${s}`);
    }, null, 1000)), 'phone: the live region reads the score after a candy', spoken);
    check(await page.getAttribute('#live', 'aria-live') === 'polite', 'phone: the live region is polite');

    // The live region changes only when what it says changes: a still second leaves it alone.
    await page.tap('#pause');
    check(await waitFor(page, () => window.spookwick.state().paused, null, 1000), 'phone: the pause button pauses');
    check(await waitFor(page, () => document.getElementById('live').textContent.includes('Paused!'), null, 1000),
          'phone: the live region says the game is paused');
    const lock = (await state(page)).screenLock;
    check(!lock.want && !lock.held, 'phone: paused, the page holds no wake lock', JSON.stringify(lock));
    await page.evaluate(() => {
      window.liveChanges = 0;
      new MutationObserver((m) => { window.liveChanges += m.length; })
        .observe(document.getElementById('live'), { subtree: true, childList: true, characterData: true });
    });
    // The pictures, board and legend; the button just tapped may still show itself pressed.
    const clip = await page.evaluate(() => {
      const r = [...document.querySelectorAll('canvas')].filter((c) => !c.hidden)
        .map((c) => c.getBoundingClientRect());
      const top = Math.min(...r.map((b) => b.top)), bottom = Math.max(...r.map((b) => b.bottom));
      return { x: 0, y: Math.ceil(top), width: innerWidth, height: Math.floor(bottom - Math.ceil(top)) };
    });
    const a = await state(page);
    const shotA = path.join(out, 'phone-paused-a.png');
    await page.screenshot({ path: shotA, clip });
    await sleep(2000);
    const shotB = path.join(out, 'phone-paused-b.png');
    await page.screenshot({ path: shotB, clip });
    const b = await state(page);
    const ratio = DEVICES[0].deviceScaleFactor;
    const still = compare(rgb(shotA), rgb(shotB), clip.width * ratio, clip.height * ratio);
    check(still.share === 0 && a.frames === b.frames && a.wakes === b.wakes && !b.pending,
          'phone: paused, the board stays still for 2 s',
          `${b.wakes - a.wakes} wakes, ${b.frames - a.frames} frames, ${still.share} changed, at ${still.at}`);
    check(await page.evaluate(() => window.liveChanges) === 0, 'phone: paused, the live region stays unchanged');
    check(await page.textContent('#pause') === 'Resume', 'phone: the pause button offers to resume');
    await page.tap('#pause');
    check(await waitFor(page, () => !window.spookwick.state().paused, null, 1000), 'phone: the pause button resumes');
    await page.tap('#sound');
    check((await state(page)).muted && await page.getAttribute('#sound', 'aria-pressed') === 'false' &&
          await page.textContent('#sound') === 'Sound',
          'phone: the sound button turns the sound off, as M does');
    check(errors.length === 0, 'phone: no error or warning in the console', errors.join(' | '));
    await context.close();
  }

  // --- A gamepad, scripted at the page's boundary: navigator.getGamepads -----------------------
  {
    const errors = [];
    const context = await contextFor(browser, DEVICES[3]);
    await context.addInitScript(() => {
      const pad = { connected: false, buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
      window.scriptedPad = pad;
      Object.defineProperty(navigator, 'getGamepads', {
        configurable: true,
        value: () => [pad.connected ? {
          id: 'scripted pad', index: 0, connected: true, mapping: 'standard',
          timestamp: performance.now(), axes: pad.axes.slice(),
          buttons: pad.buttons.map((p) => ({ pressed: p, touched: p, value: p ? 1 : 0 })),
        } : null, null, null, null],
      });
    });
    const page = await open(context, server.url, errors);
    const padState = () => page.evaluate(() => window.spookwick.state().pads);
    const noPad = await padState();
    await sleep(300);
    check(noPad.connected === 0 && !noPad.pending && (await padState()).polls === 0,
          'pad: with no pad connected the page never reads one', JSON.stringify(noPad));
    const setPad = (change) => page.evaluate((c) => {
      const pad = window.scriptedPad;
      if (c.connect !== undefined) {
        pad.connected = c.connect;
        window.dispatchEvent(new Event(c.connect ? 'gamepadconnected' : 'gamepaddisconnected'));
      }
      if (c.button !== undefined) pad.buttons[c.button] = c.pressed;
      if (c.axes) pad.axes = c.axes;
    }, change);
    const press = async (button) => {
      await setPad({ button, pressed: true });
      await sleep(250);
      await setPad({ button, pressed: false });
      await sleep(250);
    };
    await setPad({ connect: true });
    await press(0);  // A on the title screen: Start
    check(await waitFor(page, () => window.spookwick.state().playing, null, 6000),
          'pad: A presses Start and the game begins');
    const before = (await state(page)).score;
    let rose = false;
    for (const [button, axes] of [[14, null], [15, null], [null, [0, -0.9, 0, 0]], [null, [0, 0.9, 0, 0]]]) {
      if (button !== null) await press(button);
      else {
        await setPad({ axes });
        await sleep(250);
        await setPad({ axes: [0, 0.3, 0, 0] });  // inside the dead zone: no direction
      }
      if (await waitFor(page, (s) => window.spookwick.state().score > s, before, 2500)) {
        rose = true;
        break;
      }
    }
    check(rose, 'pad: the d-pad and the stick steer: the score rises', `score ${(await state(page)).score}`);
    await press(9);
    check((await state(page)).paused, 'pad: Start pauses');
    await press(9);
    check(!(await state(page)).paused, 'pad: Start again resumes');
    await page.keyboard.press('Alt+q');
    check(await waitFor(page, () => !document.getElementById('Cmdnew').hidden, null, 2000), 'game over: New game shows');
    await press(0);
    check(await waitFor(page, () => document.getElementById('Cmdnew').hidden &&
                                    !document.getElementById('Cmdstart').hidden, null, 2000),
          'pad: A presses New game when it is shown');
    await setPad({ connect: false });
    await sleep(300);
    const gone = await padState();
    await sleep(500);
    check(gone.connected === 0 && !gone.pending && (await padState()).polls === gone.polls,
          'pad: once it is disconnected the page stops reading it', JSON.stringify(gone));
    check(errors.length === 0, 'pad: no error or warning in the console', errors.join(' | '));
    await context.close();
  }

  // --- A game file or a script module that does not load, or does not compile -----------------
  const broken = (body) => (r) => r.fulfill({ status: 200, contentType: 'text/javascript', body });
  for (const [what, file, route] of [
    ['game file that does not load', 'spookwick.wasm', (r) => r.abort()],
    ['game file that does not compile', 'spookwick.wasm',
     (r) => r.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('not a game') })],
    ['page script that is missing', 'js/main.js', (r) => r.fulfill({ status: 404, body: '' })],
    ['module that is missing', 'js/draw.js', (r) => r.fulfill({ status: 404, body: '' })],
    ['module that does not parse', 'js/sound.js', broken('export function (')],
    ['module that stops on an error', 'js/speech.js', broken('throw new Error("broken");')],
    ['game loader that does not load', 'spookwick.js', (r) => r.abort()],
  ]) {
    const context = await browser.newContext();
    await context.route('**/' + file, route);
    const page = await context.newPage();
    await page.goto(server.url);
    const begun = Date.now();
    const shown = await waitFor(page, () => !document.getElementById('unsupported').hidden, null, 8000);
    const ms = Date.now() - begun;
    const message = shown ? await page.textContent('#unsupported') : '';
    check(message === 'Spookwick could not start: its game file did not load. Reload the page.' && ms < 1000,
          `a ${what}: the page says so in its own words within a second`, `${message} after ${ms} ms`);
    if (file === 'spookwick.wasm') await shot(page, 'no-game-file.png');
    await context.close();
  }

  // --- axe-core's rules on the phone, either way up, and the desktop, on the title and in play --
  for (const device of [DEVICES[0], DEVICES[1], DEVICES[3]]) {
    const context = await contextFor(browser, device);
    const page = await open(context, server.url, []);
    const title = await new AxeBuilder({ page }).analyze();
    await page.click('#Cmdstart');
    await waitFor(page, () => window.spookwick.state().playing, null, 6000);
    const play = await new AxeBuilder({ page }).analyze();
    const seen = [title, play];
    if (await page.isVisible('#unfold')) {  // on its side, also with the legend open
      await page.click('#unfold');
      seen.push(await new AxeBuilder({ page }).analyze());
    }
    const found = seen.flatMap((r) => r.violations).map((v) => `${v.id} (${v.nodes.length})`);
    check(found.length === 0, `${device.name}: axe-core finds no violation`, found.join(', '));
    await context.close();
  }
} catch (e) {
  check(false, 'the test ran to its end', e && e.stack || String(e));
} finally {
  if (browser) await browser.close();
  for (const s of servers) await s.close();
}
finish();
