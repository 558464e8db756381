// The page's audits, as figures (not a test: Lighthouse's scores move a little from run to run):
// Lighthouse 12's performance, accessibility, best practices and SEO scores with its mobile and
// desktop presets, with the layout shift and the paint times behind the performance score, and
// the size of everything the page serves, each file gzip-compressed (-9), added up.
//   node audit.mjs SITE_DIR [RUNS]
// Needs the packages of tests/web/package.json with the development ones (lighthouse); serves
// the folder gzip-compressed, as a static host does, and runs Debian's Chromium headless.

import { execFile } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';

import { chromiumPath, serve } from '../../tests/kit/harness.mjs';

const [site, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
if (!site) {
  console.error('usage: audit.mjs SITE_DIR [RUNS]');
  process.exit(2);
}

function files(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => e.isDirectory()
    ? files(path.join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`]).sort();
}
let total = 0;
const sizes = files(site).map((f) => {
  const n = gzipSync(readFileSync(path.join(site, f)), { level: 9 }).length;
  total += n;
  return `${f} ${n}`;
});
console.log(`served, each file gzip -9: ${total} bytes in all (${(total / 1000).toFixed(1)} kB), ` +
            `${sizes.length} files: ${sizes.join(', ')}`);

const lighthouse = path.resolve(process.env.SPOOKWICK_NPM_DIR || '.', 'node_modules/lighthouse/cli/index.js');
const server = await serve(site, { gzip: true });
const scratch = mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'audit-'));
try {
  for (const preset of ['mobile', 'desktop']) {
    for (let run = 1; run <= runs; ++run) {
      const report = path.join(scratch, `${preset}-${run}.json`);
      const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-sync',
                     '--disable-background-networking', '--disable-component-update'];
      if (process.geteuid && process.geteuid() === 0) flags.push('--no-sandbox');
      // Not the synchronous call: this process's event loop serves the page meanwhile.
      await promisify(execFile)(process.execPath, [lighthouse, server.url, '--quiet', '--output=json',
        `--output-path=${report}`, `--chrome-flags=${flags.join(' ')}`,
        '--only-categories=performance,accessibility,best-practices,seo',
        ...(preset === 'desktop' ? ['--preset=desktop'] : [])],
        { env: { ...process.env, CHROME_PATH: chromiumPath() }, maxBuffer: 1 << 26 });
      const r = JSON.parse(readFileSync(report, 'utf8'));
      const score = (c) => Math.round(r.categories[c].score * 100);
      const audit = (a) => r.audits[a] ? r.audits[a].displayValue || r.audits[a].score : '?';
      const failing = Object.values(r.categories).flatMap((c) => c.auditRefs)
        .filter((ref) => ref.weight > 0 && r.audits[ref.id].score !== null && r.audits[ref.id].score < 1)
        .map((ref) => `${ref.id} ${r.audits[ref.id].score}`);
      console.log(`lighthouse ${r.lighthouseVersion} ${preset} run ${run}: performance ${score('performance')}, ` +
                  `accessibility ${score('accessibility')}, best practices ${score('best-practices')}, ` +
                  `SEO ${score('seo')}; FCP ${audit('first-contentful-paint')}, LCP ` +
                  `${audit('largest-contentful-paint')}, TBT ${audit('total-blocking-time')}, CLS ` +
                  `${audit('cumulative-layout-shift')}${failing.length ? '; short of full marks: ' + failing.join(', ') : ''}`);
    }
  }
} finally {
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
