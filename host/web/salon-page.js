// The page around the game: checks the browser can run it, turns the page's address into the
// game's command line, shows the download's progress, and tells a test how the run ended.
//   index.html                play
//   index.html?autoplay       the tour (&girl=2 for the second girl)
//   index.html?script=URL     play a script (URL relative to the page)
//   &speed=N                  a script or the tour runs N frames per frame shown (tests)
// When a script or the tour ends, document.body.dataset.salon is "done" (every expect held)
// or "failed"; window.salonTrace holds the trace, one JSON text a line.
//
// The game's writable folder (/data: settings.json, the photo, gallery/) lives in the browser's
// IndexedDB: loaded before the game starts, and written through by every fsync the game makes
// (emscripten's fsync on this folder waits until IndexedDB has it), so the settings store and
// the gallery report a file saved only once it is stored. Without IndexedDB (private windows,
// storage turned off) the folder stays in memory, and the console says so once.
'use strict';

window.salonTrace = [];
window.salonTimes = {};  // milliseconds since the page started loading

(function () {
  const query = new URLSearchParams(location.search);
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  const gallery = document.getElementById('gallery');
  const photos = document.getElementById('photos');
  const kPhotosKept = 6;  // the strip shows the newest few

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
  const args = ['--resources', '/resources', '--data-dir', '/data', '--open-urls'];
  if (scripted) args.push('--trace', '-', '--screenshots', '/screenshots');
  else args.push('--no-ads', '--carry-look');  // a player wants the game, not the stand-in's test banner
                                            // and cards, and her whole makeover in the photo
  if (query.has('autoplay')) args.push('--autoplay', '--girl', query.get('girl') === '2' ? '2' : '1');
  const scriptPath = '/script.salon';
  if (query.has('script')) args.push('--script', scriptPath);

  // ---- storage ----------------------------------------------------------------------------
  let memoryNoted = false;
  function keepInMemory(why) {
    if (memoryNoted) return;
    memoryNoted = true;
    console.warn(`salon: this browser keeps nothing for this page (${why}); settings and photos last until it is closed`);
  }
  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir('/data');
    if (!window.indexedDB) {
      keepInMemory('no IndexedDB');
      return;
    }
    try {
      FS.mount(Module.IDBFS, {}, '/data');
    } catch (e) {
      keepInMemory(e.message || String(e));
      return;
    }
    Module.addRunDependency('salon-storage');
    FS.syncfs(true, (err) => {
      if (err) {
        try { FS.unmount('/data'); } catch (e) { /* the mount never took */ }
        keepInMemory(err.message || String(err));
      }
      try {
        window.salonStoredSettings = JSON.parse(new TextDecoder().decode(FS.readFile('/data/settings.json')));
      } catch (e) {
        window.salonStoredSettings = null;
      }
      Module.removeRunDependency('salon-storage');
    });
  }
  // ---- the photo strip ----------------------------------------------------------------------
  function showPhoto(path) {
    let bytes;
    try {
      bytes = Module.FS.readFile(path);
    } catch (e) {
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const item = document.createElement('li');
    const picture = document.createElement('img');
    picture.src = url;
    picture.alt = 'Photo ' + path.replace(/^.*photo-(\d+)\.png$/, '$1');
    const save = document.createElement('a');
    save.href = url;
    save.download = 'salon-' + path.replace(/^.*\//, '');
    save.textContent = 'Save photo';
    item.append(picture, save);
    photos.prepend(item);
    while (photos.children.length > kPhotosKept) {
      URL.revokeObjectURL(photos.lastElementChild.querySelector('img').src);
      photos.lastElementChild.remove();
    }
    gallery.hidden = false;
    document.body.classList.add('has-photos');
  }
  function showStoredPhotos() {
    let names = [];
    try {
      names = Module.FS.readdir('/data/gallery');
    } catch (e) {
      return;
    }
    const number = (n) => Number((/^photo-(\d+)\.png$/.exec(n) || [])[1] || -1);
    names.filter((n) => number(n) > 0).sort((a, b) => number(a) - number(b)).slice(-kPhotosKept)
      .forEach((n) => showPhoto('/data/gallery/' + n));
  }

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
    preRun: [mountStorage],
    salonPhoto: showPhoto,
    salonPlaying: () => {
      showStoredPhotos();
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
