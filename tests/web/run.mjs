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
// --only WORD runs only the checks whose name holds WORD (while working on one of them).
const only = option('--only', '');
const wanted = (name) => name.includes(only);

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

/// Plays `query` in a new tab of `context` to its end; the page, and its outcome.
async function play(name, context, query) {
  const page = await browser.newPage(context);
  await page.goto(`${server.url}/index.html?${query}&speed=${speed}`);
  const outcome = await page.waitFor('document.body && document.body.dataset.salon', runSeconds);
  if (outcome !== 'done') fail(name, `${query} ended "${outcome ?? 'not within ' + runSeconds + ' s'}"`);
  return page;
}

function noErrors(name, page) {
  for (const e of page.errors) fail(name, `console error: ${e}`);
}

// Settings and photos live in the browser's storage: the sound turned off, the tab closed at
// once, and a new tab finds the setting stored; the tour's photo is in the new tab's strip.
async function keepsWhatThePlayerMakes() {
  const name = 'storage';
  console.log('test-web: settings and the photo survive a reload');
  const context = await browser.newContext();
  const tour = await play(name, context, 'autoplay&girl=2');
  noErrors(name, tour);
  await tour.close();
  const soundOff = await play(name, context, 'script=tests-web/sound_off.salon');
  noErrors(name, soundOff);
  await soundOff.close();  // at once: the store said the write was saved, so it is in storage

  const again = await browser.newPage(context);
  await again.goto(`${server.url}/index.html`);
  const stored = await again.waitFor('window.salonStoredSettings !== undefined && JSON.stringify(window.salonStoredSettings)', 60);
  const settings = stored ? JSON.parse(stored) : null;
  if (!settings || settings.soundState !== false)
    fail(name, `after the reload the stored soundState is ${settings ? settings.soundState : '(no settings file)'}`);
  else console.log('  soundState false is still stored after the reload');
  const photo = await again.waitFor(`(async () => {
      const first = document.querySelector('#photos li');
      if (!first) return null;
      const blob = await (await fetch(first.querySelector('img').src)).blob();
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      const save = first.querySelector('a');
      return JSON.stringify({ png: btoa(text), label: save.textContent, download: save.download,
                              count: document.querySelectorAll('#photos li').length });
    })()`, 60);
  if (!photo) {
    fail(name, 'no photo in the strip after the reload');
  } else {
    const { png, label, download, count } = JSON.parse(photo);
    let picture = null;
    try { picture = decodePng(Buffer.from(png, 'base64')); } catch (e) { fail(name, `the strip's photo is not a PNG: ${e.message}`); }
    if (picture && (picture.width !== 640 || picture.height !== 960)) fail(name, `the photo is ${picture.width}x${picture.height}`);
    if (label !== 'Save photo' || !/^salon-photo-\d+\.png$/.test(download)) fail(name, `the photo's link is "${label}" for ${download}`);
    if (picture && picture.width === 640) console.log(`  the strip holds ${count} photo(s), the newest a 640x960 PNG offered as ${download}`);
  }
  // Sound: no audio until the player's first tap, then SDL_mixer plays on a running context.
  const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
  const before = await again.evaluate(audioState);
  const box = JSON.parse(await again.evaluate("JSON.stringify(document.getElementById('canvas').getBoundingClientRect())"));
  for (const type of ['mousePressed', 'mouseReleased'])
    await again.send('Input.dispatchMouseEvent', { type, x: box.x + box.width / 2, y: box.y + box.height * 0.6, button: 'left', clickCount: 1 });
  const after = await again.waitFor(`(${audioState}) === 'running' && 'running'`, 10);
  if (before !== 'none' || after !== 'running') fail(name, `audio before the first tap: ${before}, after it: ${after ?? 'not running'}`);
  else console.log('  no audio before the first tap, a running audio context after it');
  noErrors(name, again);
  await again.close();
}

// Links: the web address opens in a new tab, the store page does not.
async function opensOnlyWebAddresses() {
  const name = 'links';
  console.log('test-web: links open a new tab only for a web address');
  const context = await browser.newContext();
  const opened = new Map();  // targetId -> url
  let game = null;
  const listen = (msg) => {
    if (!msg.method || !msg.method.startsWith('Target.target')) return;
    const info = msg.params.targetInfo;
    if (!info || info.type !== 'page' || info.browserContextId !== context || (game && info.targetId === game.targetId)) return;
    if (msg.method === 'Target.targetCreated' || msg.method === 'Target.targetInfoChanged') {
      opened.set(info.targetId, info.url);
      // A new tab comes to the front and a tab behind it gets no animation frames: bring the
      // game back.
      if (game && msg.method === 'Target.targetCreated') browser.send('Target.activateTarget', { targetId: game.targetId }).catch(() => {});
    }
  };
  browser.listeners.add(listen);
  await browser.send('Target.setDiscoverTargets', { discover: true });
  game = await browser.newPage(context);
  opened.delete(game.targetId);
  // Every address the page asks to open, whether or not the browser makes a tab of it (an
  // address it has no handler for, "market://", opens none).
  await game.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `window.salonOpened = [];
             const open = window.open.bind(window);
             window.open = (url, ...rest) => { window.salonOpened.push(String(url)); return open(url, ...rest); };`,
  });
  await game.goto(`${server.url}/index.html?script=tests-web/links.salon&speed=${speed}`);
  const outcome = await game.waitFor('document.body && document.body.dataset.salon', runSeconds);
  if (outcome !== 'done') fail(name, `the links script ended "${outcome ?? 'not within ' + runSeconds + ' s'}"`);
  browser.listeners.delete(listen);
  await browser.send('Target.setDiscoverTargets', { discover: false });
  const asked = await game.evaluate('window.salonOpened');
  const urls = [...new Set(opened.values())].filter((u) => u && u !== 'about:blank');
  const web = 'https://salon-studio.example/games';
  const askedOnlyWeb = JSON.stringify(asked) === JSON.stringify([web]);
  const oneTab = urls.length === 1 && urls[0].startsWith(web);
  if (!askedOnlyWeb) fail(name, `the page asked to open ${JSON.stringify(asked)}`);
  if (!oneTab) fail(name, `tabs opened: ${JSON.stringify(urls)}`);
  if (askedOnlyWeb && oneTab) console.log(`  one new tab: ${urls[0]}; the page asked to open nothing else`);
  for (const id of opened.keys()) await browser.send('Target.closeTarget', { targetId: id }).catch(() => {});
  noErrors(name, game);
  await game.close();
}

// With the browser's storage turned off the game plays on in memory and says so once.
async function playsWithoutStorage() {
  const name = 'no storage';
  console.log('test-web: the game plays with storage turned off');
  const context = await browser.newContext();
  const page = await browser.newPage(context);
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });",
  });
  await page.goto(`${server.url}/index.html?script=tests/hair_style.salon&speed=${speed}`);
  const outcome = await page.waitFor('document.body && document.body.dataset.salon', runSeconds);
  if (outcome !== 'done') fail(name, `the page ended "${outcome}"`);
  const notes = page.console.filter((l) => /keeps nothing for this page/.test(l));
  if (notes.length !== 1) fail(name, `the console said ${notes.length} times that nothing is kept`);
  else console.log(`  ${outcome}; the console said once: ${notes[0]}`);
  noErrors(name, page);
  await page.close();
}

const server = await serve(site, { '/tests/': join(repo, 'tests/scripts'), '/tests-web/': join(here, 'scripts') });
const browser = await Browser.launch();
const work = mkdtempSync(join(tmpdir(), 'salon-test-web-'));
try {
  for (const run of runs.filter((r) => wanted(r.name))) {
    console.log(`test-web: ${run.name}`);
    const started = Date.now();
    // Each run in a context of its own, so no run sees what an earlier one stored.
    const page = await browser.newPage(await browser.newContext());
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
    const slowest = Object.entries(frameTimes).filter(([, list]) => list.length >= 10)
      .map(([scene, list]) => [scene, median(list)]).sort((a, b) => b[1] - a[1])[0];
    if (slowest) console.log(`  slowest scene to draw: ${slowest[0]}, median ${slowest[1].toFixed(1)} ms a shown frame`);
    await page.close();
  }
  if (wanted('storage')) await keepsWhatThePlayerMakes();
  if (wanted('links')) await opensOnlyWebAddresses();
  if (wanted('no storage')) await playsWithoutStorage();

  // A browser without WebGL gets the page's message, not a broken game.
  if (wanted('no WebGL')) await saysWhenWebGLIsMissing();
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}

async function saysWhenWebGLIsMissing() {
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
}
if (failures.length) {
  console.log(`test-web: ${failures.length} failure(s)`);
  process.exit(1);
}
console.log('test-web: every run passed');
