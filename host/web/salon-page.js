// The page around the game: checks the browser can run it, turns the page's address into the
// game's command line, shows the download's progress, and tells a test how the run ended.
//   index.html                play
//   index.html?autoplay       the tour (&girl=2 for the second girl)
//   index.html?script=URL     play a script (URL relative to the page)
//   &speed=N                  a script or the tour runs N frames per frame shown (tests)
// When a script or the tour ends, document.body.dataset.salon is "done" (every expect held)
// or "failed"; window.salonTrace holds the trace, one JSON text a line.
'use strict';

window.salonTrace = [];
window.salonTimes = {};  // milliseconds since the page started loading

(function () {
  const query = new URLSearchParams(location.search);
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');

  function fail(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    document.body.dataset.salon = 'failed';
  }

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly. Try a current Chrome, Firefox or Safari.');
    return;
  }
  if (!hasWebGL()) {
    fail('This browser cannot draw the game: WebGL is off or missing. Turn on hardware acceleration or try another browser.');
    return;
  }

  const scripted = query.has('autoplay') || query.has('script');
  const args = ['--resources', '/resources', '--data-dir', '/data'];
  if (scripted) args.push('--trace', '-', '--screenshots', '/screenshots');
  else args.push('--no-ads');  // a player wants the game, not the stand-in's test banner and cards
  if (query.has('autoplay')) args.push('--autoplay', '--girl', query.get('girl') === '2' ? '2' : '1');
  const scriptPath = '/script.salon';
  if (query.has('script')) args.push('--script', scriptPath);

  window.Module = {
    canvas: canvas,
    arguments: args,
    salonFramesPerShow: Math.max(1, parseInt(query.get('speed') || '1', 10) || 1),
    // With a script the trace goes to stdout: one line, one event.
    print: (line) => { if (scripted) window.salonTrace.push(line); else console.log(line); },
    printErr: (line) => console.warn(line),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress.value = Number(m[1]) / Number(m[2]);
    },
    preRun: [],
    salonPlaying: () => {
      window.salonTimes.launched = performance.now();
      requestAnimationFrame(() => { window.salonTimes.firstFrame = performance.now(); });
      loading.hidden = true;
      canvas.focus();
    },
    salonFinished: (code) => {
      document.body.dataset.salon = code === 0 ? 'done' : 'failed';
      if (!scripted) {
        message.textContent = 'The salon is closed. Reload the page to play again.';
        message.hidden = false;
      }
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  };

  // Reads a file the game wrote (a screenshot) as base64, for tests.
  window.salonReadFile = (path) => {
    const bytes = Module.FS.readFile(path);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };

  function start() {
    const script = document.createElement('script');
    script.src = 'salon.js';
    script.onerror = () => fail('The game could not be downloaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  if (query.has('script')) {
    fetch(new URL(query.get('script'), location.href))
      .then((r) => { if (!r.ok) throw new Error(r.status + ' ' + r.statusText); return r.text(); })
      .then((text) => {
        Module.preRun.push(() => Module.FS.writeFile(scriptPath, text));
        start();
      })
      .catch((e) => fail('The script ' + query.get('script') + ' could not be read: ' + e.message));
  } else {
    start();
  }
})();
