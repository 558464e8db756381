// The page's layout as figures, not a test: on each screen of the list, in Chromium's touch
// emulation, the scale the maze is drawn at (1 is the desktop's), the legend's, the share of the
// height each takes, and the page's zoom; with a screenshot of the title screen and of play.
// Turns each screen to the other way up and back, in play, to show what a turn leaves.
//   node layout_figures.mjs SITE_DIR OUT_DIR

import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { chromiumPath, launch, serve, sleep, waitFor } from '../kit/harness.mjs';

const [site, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const SCREENS = [[390, 844, 3], [844, 390, 3], [360, 640, 3], [768, 1024, 2], [1024, 768, 2]];

// The maze's walls are drawn in the board canvas; its scale is the canvas's CSS width over the
// client-area pixels it shows.
async function figures() {
  const { arrange, room } = await import('./js/layout.js');
  const plan = arrange(room(document.getElementById('safe')), matchMedia('(pointer: coarse)').matches);
  const shown = [...document.querySelectorAll('canvas')].filter((c) => !c.hidden);
  const board = document.getElementById('board').getBoundingClientRect();
  const legend = document.getElementById('legend');
  const s = window.spookwick.state();
  const l = legend.hidden ? null : legend.getBoundingClientRect();
  return {
    zoom: window.visualViewport ? +window.visualViewport.scale.toFixed(3) : 1,
    layoutWidth: document.documentElement.clientWidth,
    maze: +plan.views[0].scale.toFixed(3), layout: plan.side ? 'side' : plan.split ? 'split' : 'whole',
    mazeHeightShare: +(board.height / innerHeight).toFixed(2),
    legend: l ? +(l.width / 280).toFixed(3) : null,
    legendHeightShare: l ? +(l.height / innerHeight).toFixed(2) : null,
    canvases: shown.length,
    smallButtons: [...document.querySelectorAll('button')].filter((b) => b.offsetParent !== null)
      .map((b) => b.getBoundingClientRect()).filter((r) => r.width < 44 || r.height < 44).length,
  };
}

const server = await serve(site);
const browser = await launch(chromiumPath());
try {
  for (const [width, height, ratio] of SCREENS) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(server.url);
    await waitFor(page, () => document.documentElement.dataset.ready === '1', null, 10000);
    const name = `${width}x${height}`;
    await page.screenshot({ path: path.join(out, `${name}-title.png`) });
    const title = await page.evaluate(figures);
    await page.tap('#Cmdstart');
    await waitFor(page, () => window.spookwick.state().playing, null, 6000);
    await page.screenshot({ path: path.join(out, `${name}-playing.png`) });
    // Turned and turned back, in play.
    await page.setViewportSize({ width: height, height: width });
    await sleep(300);
    const turned = await page.evaluate(figures);
    await page.screenshot({ path: path.join(out, `${name}-turned.png`) });
    await page.setViewportSize({ width, height });
    await sleep(300);
    const back = await page.evaluate(figures);
    await page.screenshot({ path: path.join(out, `${name}-back.png`) });
    console.log(`${name}: ${JSON.stringify(title)}\n  turned ${height}x${width}: ` +
                `${JSON.stringify(turned)}\n  back: ${JSON.stringify(back)}`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
