// `make test-web`: the browser build in headless Chromium against the desktop's headless runs.
// Each run plays in a page and headless on the desktop with the same script; the page must
// reach "done" with no console error, the scene and host-message events of both traces must be
// equal, and the named screenshots must look alike.
//   node --experimental-websocket tests/web/run.mjs --site build/web --salon build/release/host/salon
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from './cdp.mjs';
import { comparePictures, decodePng } from './png.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const site = resolve(option('--site', join(repo, 'build/web')));
const salon = resolve(option('--salon', join(repo, 'build/release/host/salon')));
// Frames of game time per frame the page shows: software WebGL draws a few frames a second.
const speed = Number(option('--speed', '12'));
const runSeconds = 240;

// A screenshot matches when it differs little on average and in few places: the browser draws
// with WebGL, the desktop's headless run in software, and their edges and blends differ a bit.
const kMeanTolerance = 4;  // per channel, of 255
const kFarShareTolerance = 0.003;  // of the pixels: the same frame differs in 0.05-0.12 %, a neighbouring step in 0.58 % or more

const runs = [
  { name: 'tour, girl 1', query: 'autoplay&girl=1', desktop: ['--autoplay', '--girl', '1'],
    // Moments with no particles in flight: the browser's C++ library draws other random numbers
    // from the same seed, so sparkles land elsewhere (the trace does not depend on them).
    compare: ['02-main-menu', '12-hair-spa-oil', '19-hair-style-straightening', '23-make-up', '34-dress-up-after-photo'] },
  { name: 'script hair_style', query: 'script=tests/hair_style.salon',
    desktop: ['--script', join(repo, 'tests/scripts/hair_style.salon')], compare: [] },
  { name: 'script make_up', query: 'script=tests/make_up.salon',
    desktop: ['--script', join(repo, 'tests/scripts/make_up.salon')], compare: [] },
];

const failures = [];
const fail = (run, text) => { failures.push(`${run}: ${text}`); console.log(`  FAIL ${text}`); };

function desktopRun(args, work) {
  const trace = join(work, 'trace.jsonl');
  const r = spawnSync(salon, ['--headless', '--resources', join(repo, 'resources'), '--data-dir', join(work, 'data'),
    '--screenshots', join(work, 'shots'), '--trace', trace, ...args],
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', DISPLAY: '' }, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`desktop run ${args.join(' ')} exited ${r.status}: ${r.stderr}`);
  return readFileSync(trace, 'utf8').split('\n').filter(Boolean);
}

// The events that must agree: which scene is on screen when, and what the game told its host.
const compared = (lines) => lines.filter((l) => {
  const e = JSON.parse(l).event;
  return e === 'scene' || e === 'host';
});

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) return `line ${i + 1}: browser ${a[i] ?? '(none)'} / desktop ${b[i] ?? '(none)'}`;
  return null;
}

const server = await serve(site, { '/tests/': join(repo, 'tests/scripts') });
const browser = await Browser.launch();
const work = mkdtempSync(join(tmpdir(), 'salon-test-web-'));
try {
  for (const run of runs) {
    console.log(`test-web: ${run.name}`);
    const started = Date.now();
    const page = await browser.newPage();
    await page.goto(`${server.url}/index.html?${run.query}&speed=${speed}`);
    const outcome = await page.waitFor('document.body && document.body.dataset.salon', runSeconds);
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    if (outcome !== 'done') fail(run.name, `the page ended "${outcome ?? 'not within ' + runSeconds + ' s'}"`);
    const trace = await page.evaluate('window.salonTrace');
    const times = await page.evaluate('window.salonTimes || null');
    const frameTimes = await page.evaluate('window.salonFrameTimes || {}');
    const desktopWork = join(work, run.name.replace(/\W+/g, '-'));
    const desktop = desktopRun(run.desktop, desktopWork);
    const diff = firstDifference(compared(trace), compared(desktop));
    if (diff) fail(run.name, `the trace differs from the desktop's at ${diff}`);
    for (const name of run.compare) {
      let web;
      try {
        web = decodePng(Buffer.from(await page.evaluate(`salonReadFile('/screenshots/${name}.png')`), 'base64'));
      } catch (e) {
        fail(run.name, `no screenshot ${name} in the page: ${e.message}`);
        continue;
      }
      const ours = decodePng(readFileSync(join(desktopWork, 'shots', `${name}.png`)));
      const c = comparePictures(web, ours);
      const line = `${name}: mean difference ${c.mean.toFixed(2)}, ${(c.farShare * 100).toFixed(2)} % of pixels far apart`;
      if (!c.sameSize || c.mean > kMeanTolerance || c.farShare > kFarShareTolerance) fail(run.name, `screenshot ${line}`);
      else console.log(`  screenshot ${line}`);
    }
    for (const e of page.errors) fail(run.name, `console error: ${e}`);
    console.log(`  ${outcome} in ${seconds} s, ${trace.length} trace lines` +
      (times ? `, first frame at ${times.firstFrame.toFixed(0)} ms` : ''));
    // A scene's steady frame: the median, which leaves out the frames that build the scene.
    const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
    const slowest = Object.entries(frameTimes).map(([scene, list]) => [scene, median(list)]).sort((a, b) => b[1] - a[1])[0];
    if (slowest) console.log(`  slowest scene to draw: ${slowest[0]}, median ${slowest[1].toFixed(1)} ms a shown frame`);
    await page.close();
  }
  // A browser without WebGL gets the page's message, not a broken game.
  console.log('test-web: a browser without WebGL');
  const bare = await Browser.launch({ extraArgs: ['--disable-webgl'] });
  try {
    const page = await bare.newPage();
    await page.goto(`${server.url}/index.html`);
    const outcome = await page.waitFor('document.body && document.body.dataset.salon', 30);
    const text = await page.evaluate("document.getElementById('message').hidden ? '' : document.getElementById('message').textContent");
    if (outcome !== 'failed' || !/WebGL/.test(text)) fail('no WebGL', `the page ended "${outcome}" saying "${text}"`);
    else console.log(`  the page says: ${text}`);
  } finally {
    await bare.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`test-web: ${failures.length} failure(s)`);
  process.exit(1);
}
console.log('test-web: every run passed');
