// The page's renderer CPU in play against a bare canvas page of the same shape, paired in one
// run: a figure, not a test. The bare page has a canvas of the board's size and wakes as often as
// the game did, each time drawing one 25 x 25 picture a step further: the least a page that
// shows the game could do. Each round plays the game for SECONDS (steering by the arrow keys),
// then runs the bare page as long; the renderer's CPU time comes from Chromium's own account of
// its processes (SystemInfo.getProcessInfo).
//   node cpu.mjs SITE_DIR [SECONDS] [ROUNDS]

import { chromiumPath, launch, serve, sleep } from '../../tests/kit/harness.mjs';

const [site, secondsArg, roundsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10), rounds = Number(roundsArg || 3);

const BARE = `<!doctype html><html><head><meta charset="utf-8"><title>bare</title>
<style>html,body{margin:0;background:#000}canvas{position:absolute;left:0;top:0}</style></head>
<body><canvas id="c"></canvas><script>
const c = document.getElementById('c'), r = devicePixelRatio || 1;
c.width = 1224 * r; c.height = 632 * r; c.style.width = '1224px'; c.style.height = '632px';
const g = c.getContext('2d', { alpha: false });
const art = document.createElement('canvas'); art.width = art.height = 25;
const a = art.getContext('2d'); a.fillStyle = '#0c0'; a.fillRect(4, 4, 17, 17);
g.setTransform(r, 0, 0, r, 0, 0); g.imageSmoothingEnabled = false;
let x = 0, wakes = 0;
window.run = (interval) => {
  const step = () => {
    ++wakes;
    g.fillStyle = '#000'; g.fillRect(x, 300, 25, 25);
    x = (x + 2) % 1199;
    g.drawImage(art, x, 300);
    setTimeout(step, interval);
  };
  setTimeout(step, interval);
};
window.wakes = () => wakes;
</script></body></html>`;

const server = await serve(site);
const browser = await launch(chromiumPath());
const cdp = await browser.newBrowserCDPSession();
// CPU seconds of every renderer process, by process id.
const renderers = async () => {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return new Map(processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
};
// The CPU the renderers spent while `during` ran (one page is open at a time).
async function spent(during) {
  const a = await renderers();
  await during();
  const b = await renderers();
  let total = 0;
  for (const [id, t] of b) total += t - (a.get(id) || 0);
  return total;
}

try {
  const ratios = [];
  for (let round = 1; round <= rounds; ++round) {
    const context = await browser.newContext({ viewport: { width: 1224, height: 654 } });
    const game = await context.newPage();
    await game.goto(server.url);
    await game.waitForFunction(() => document.documentElement.dataset.ready === '1');
    await game.click('#Cmdstart');
    await game.waitForFunction(() => window.spookwick.state().playing, null, { timeout: 6000 });
    const before = await game.evaluate(() => window.spookwick.state().wakes);
    const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
    const gameCpu = await spent(async () => {
      for (let i = 0; i < seconds * 4; ++i) {
        await game.keyboard.press(keys[i % 4]);
        await sleep(250);
      }
    });
    const wakes = await game.evaluate(() => window.spookwick.state().wakes) - before;
    await context.close();

    const bareContext = await browser.newContext({ viewport: { width: 1224, height: 654 } });
    const bare = await bareContext.newPage();
    await bare.setContent(BARE);
    const interval = 1000 * seconds / Math.max(1, wakes);
    await bare.evaluate((ms) => window.run(ms), interval);
    const bareCpu = await spent(async () => {
      for (let i = 0; i < seconds * 4; ++i) {
        await bare.keyboard.press(keys[i % 4]);
        await sleep(250);
      }
    });
    const bareWakes = await bare.evaluate(() => window.wakes());
    await bareContext.close();
    ratios.push(gameCpu / bareCpu);
    console.log(`round ${round}: game ${gameCpu.toFixed(3)} s of renderer CPU in ${seconds} s ` +
                `(${wakes} wakes), bare canvas ${bareCpu.toFixed(3)} s (${bareWakes} wakes): ` +
                `${(gameCpu / bareCpu).toFixed(2)}x`);
  }
  ratios.sort((x, y) => x - y);
  console.log(`renderer CPU, the game over the bare canvas: median ${ratios[Math.floor(ratios.length / 2)].toFixed(2)}x`);
} finally {
  await browser.close();
  await server.close();
}
