// Writes the page's service worker into the laid-out page: web/sw.js with every file of OUT_DIR
// (the folder itself as "./" for the page's address) and its SHA-256 (the first 128 bits), and the build's content
// hash, taken over every file's name and bytes, so that any changed file makes a new cache.
//   node make_offline.mjs TEMPLATE_SW.js OUT_DIR

import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [template, out] = process.argv.slice(2);
if (!template || !out) {
  console.error('usage: make_offline.mjs TEMPLATE_SW.js OUT_DIR');
  process.exit(2);
}

function files(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => e.isDirectory()
    ? files(path.join(dir, e.name), `${prefix}${e.name}/`)
    : [`${prefix}${e.name}`]).sort();
}

const list = files(out).filter((f) => f !== 'sw.js');
const hash = createHash('sha256');
const each = {};
for (const f of list) {
  const bytes = readFileSync(path.join(out, f));
  each[f] = createHash('sha256').update(bytes).digest('hex').slice(0, 32);
  hash.update(f + '\0');
  hash.update(bytes);
  hash.update('\0');
}
hash.update(readFileSync(template));  // a changed worker is a new build too
const build = hash.digest('hex').slice(0, 16);
const table = JSON.stringify({ './': each['index.html'], ...each }, null, 1).replace(/\n\s*/g, ' ');
// The worker without its comments and indentation, as web.sh lays out the modules.
const sw = readFileSync(template, 'utf8').replace(/^[ \t]*\/\/.*\n/gm, '').replace(/^[ \t]+/gm, '')
  .replace(/[ \t]{2,}\/\/ .*$/gm, '')
  .replace('@BUILD@', build)
  .replace('@FILES@', table);
writeFileSync(path.join(out, 'sw.js'), sw);
console.log(`offline: ${list.length} files, build ${build}`);
